/*
 * Plays samples on a PulseAudio stream by running the client library's main loop on the caller's
 * thread. The constructor connects the context, then the stream, waiting for each in WaitForReady;
 * a failure at either step ends in Close, which leaves IsOpen false. Events and requests move only
 * while Iterate runs, which the waiting methods call in short steps. The stream starts corked, so
 * the caller has to call SetCorked(false) for sound to come out. The cancel flag is kept by
 * reference and must outlive the object.
 */
#include "platform/player/AudioOutput.h"

#include <pulse/pulseaudio.h>

#include <algorithm>

namespace platform {

namespace {
// How long the server may take to accept the connection and the stream.
constexpr std::chrono::milliseconds kConnectDeadline(2000);
// The server's buffer: enough to ride out a busy moment, short enough that a pause is heard at once.
constexpr int kBufferMilliseconds = 150;
constexpr int kStep = 10; // milliseconds between looks at the server and at a cancel
// A server that takes no sound for this long has stopped playing the stream.
constexpr std::chrono::milliseconds kStallDeadline(1000);

bool Finished(pa_operation* pOperation)
{
    // A cancelled operation counts as finished too, so a lost connection does not keep Drain
    // waiting.
    return pa_operation_get_state(pOperation) != PA_OPERATION_RUNNING;
}
} // namespace

CAudioOutput::CAudioOutput(int nRate, int nVolume, bool bMute, const std::atomic<bool>& bCancel)
    : m_bCancel(bCancel)
{
    m_pLoop = pa_mainloop_new();
    m_pContext = m_pLoop ? pa_context_new(pa_mainloop_get_api(m_pLoop), "Zeltafinder") : nullptr;
    // Never start a server of our own: where the desktop runs none, the video plays without sound.
    if (!m_pContext || pa_context_connect(m_pContext, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0
        || !WaitForReady(&CAudioOutput::ContextReady, &CAudioOutput::ContextFailed)) {
        Close();
        return;
    }
    const pa_sample_spec spec{PA_SAMPLE_S16LE, std::uint32_t(nRate), std::uint8_t(kChannels)};
    m_pStream = pa_stream_new(m_pContext, "Zeltafinder", &spec, nullptr);
    if (!m_pStream) {
        Close();
        return;
    }
    pa_buffer_attr buffer{};
    buffer.maxlength = std::uint32_t(-1);
    // At 48000 Hz, 150 ms are 7200 frames of 4 bytes, so the target is 28800 bytes; the fields set
    // to -1 leave the choice to the server.
    buffer.tlength = std::uint32_t(pa_usec_to_bytes(pa_usec_t(kBufferMilliseconds) * 1000, &spec));
    buffer.prebuf = std::uint32_t(-1);
    buffer.minreq = std::uint32_t(-1);
    buffer.fragsize = std::uint32_t(-1);
    pa_cvolume volume;
    pa_cvolume_set(&volume, kChannels,
                   bMute ? PA_VOLUME_MUTED : pa_sw_volume_from_linear(std::clamp(nVolume, 0, 100) / 100.0));
    // Corked until the first sound is written: a stream left empty meanwhile would start in an underrun.
    const auto flags = pa_stream_flags_t(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE
                                         | PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
    if (pa_stream_connect_playback(m_pStream, nullptr, &buffer, flags, &volume, nullptr) < 0
        || !WaitForReady(&CAudioOutput::StreamReady, &CAudioOutput::StreamFailed))
        Close();
}

CAudioOutput::~CAudioOutput()
{
    Close();
}

// The order matters: the stream belongs to the context, and the context uses the loop's API until
// it is released. Nulling the pointers makes a second call, from the destructor after a failed
// start, do nothing.
void CAudioOutput::Close()
{
    if (m_pStream) {
        pa_stream_disconnect(m_pStream);
        pa_stream_unref(m_pStream);
        m_pStream = nullptr;
    }
    if (m_pContext) {
        pa_context_disconnect(m_pContext);
        pa_context_unref(m_pContext);
        m_pContext = nullptr;
    }
    if (m_pLoop) {
        pa_mainloop_free(m_pLoop);
        m_pLoop = nullptr;
    }
}

bool CAudioOutput::WaitForReady(bool (CAudioOutput::*pReady)() const, bool (CAudioOutput::*pFailed)() const)
{
    const auto deadline = std::chrono::steady_clock::now() + kConnectDeadline;
    while (!(this->*pReady)()) {
        // Readiness is tested first, so a state reached during the last step still counts even if
        // the deadline has just passed.
        if ((this->*pFailed)() || m_bCancel.load() || std::chrono::steady_clock::now() >= deadline)
            return false;
        Iterate(kStep);
    }
    return true;
}

bool CAudioOutput::ContextReady() const
{
    return pa_context_get_state(m_pContext) == PA_CONTEXT_READY;
}

bool CAudioOutput::ContextFailed() const
{
    // The unconnected state is not a good one either, so this may be asked only after the connect
    // call.
    return !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_pContext));
}

bool CAudioOutput::StreamReady() const
{
    return pa_stream_get_state(m_pStream) == PA_STREAM_READY;
}

bool CAudioOutput::StreamFailed() const
{
    return !PA_STREAM_IS_GOOD(pa_stream_get_state(m_pStream));
}

void CAudioOutput::Iterate(int nMilliseconds)
{
    if (!m_pLoop)
        return;
    // The timeout is in microseconds; 0 handles what is pending without waiting.
    if (pa_mainloop_prepare(m_pLoop, nMilliseconds * 1000) < 0 || pa_mainloop_poll(m_pLoop) < 0)
        return;
    pa_mainloop_dispatch(m_pLoop);
}

bool CAudioOutput::Write(const std::uint8_t* pData, std::size_t nBytes)
{
    auto lastTaken = std::chrono::steady_clock::now();
    while (nBytes > 0) {
        if (!m_pStream || StreamFailed() || m_bCancel.load())
            return false;
        const std::size_t nRoom = pa_stream_writable_size(m_pStream);
        // Only whole frames are written: room for 1003 bytes takes 1000. So nBytes must be a
        // multiple of 4, or the remainder could never go out and the call would end in the stall
        // below.
        const std::size_t nPart = nRoom == std::size_t(-1) ? 0 : std::min(nBytes, nRoom) / kBytesPerFrame * kBytesPerFrame;
        if (nPart == 0) {
            if (std::chrono::steady_clock::now() - lastTaken > kStallDeadline)
                return false;
            Iterate(kStep);
            continue;
        }
        if (pa_stream_write(m_pStream, pData, nPart, nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return false;
        pData += nPart;
        nBytes -= nPart;
        // The stall time restarts with each accepted part, so a long write may take more than a
        // second in all while the server keeps taking sound.
        lastTaken = std::chrono::steady_clock::now();
    }
    Iterate(0);
    return true;
}

double CAudioOutput::Heard() const
{
    pa_usec_t nTime = 0;
    // The library has no time to give until the first timing data has come from the server, which
    // needs the loop to run.
    if (!m_pStream || pa_stream_get_time(m_pStream, &nTime) < 0)
        return -1.0;
    return double(nTime) / 1e6;
}

void CAudioOutput::SetCorked(bool bCorked)
{
    if (!m_pStream || bCorked == m_bCorked)
        return;
    // Records what was asked for, not what the server has confirmed; the initial true matches the
    // corked start.
    m_bCorked = bCorked;
    if (pa_operation* pOperation = pa_stream_cork(m_pStream, bCorked ? 1 : 0, nullptr, nullptr))
        pa_operation_unref(pOperation);
    Iterate(0);
}

void CAudioOutput::Drain(std::chrono::milliseconds nDeadline)
{
    if (!m_pStream)
        return;
    pa_operation* pOperation = pa_stream_drain(m_pStream, nullptr, nullptr);
    if (!pOperation)
        return;
    const auto deadline = std::chrono::steady_clock::now() + nDeadline;
    // A corked stream plays nothing and so cannot drain; the deadline or a cancel then ends the
    // wait.
    while (!Finished(pOperation) && !m_bCancel.load() && std::chrono::steady_clock::now() < deadline)
        Iterate(kStep);
    pa_operation_unref(pOperation);
}

} // namespace platform
