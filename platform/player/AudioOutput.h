#pragma once
// Sound through the desktop's sound server (PulseAudio's client library, which
// PipeWire serves as well): one stream of 16-bit stereo samples. The server's
// events are run on the thread that writes, between bounded waits, so the
// output has no thread of its own and every wait has a deadline. Without a
// server, or when it does not answer in time, the output is closed and the
// playback goes on without sound.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>

struct pa_context;
struct pa_mainloop;
struct pa_stream;

namespace platform {

class CAudioOutput {
public:
    static constexpr int kChannels = 2;
    static constexpr int kBytesPerFrame = kChannels * 2;

    // nRate 8000 to 192000 Hz; nVolume 0 to 100; bCancel ends any wait.
    CAudioOutput(int nRate, int nVolume, bool bMute, const std::atomic<bool>& bCancel);
    ~CAudioOutput();
    CAudioOutput(const CAudioOutput&) = delete;
    CAudioOutput& operator=(const CAudioOutput&) = delete;

    bool IsOpen() const { return m_pStream != nullptr; }
    // Writes the samples, waiting for room; false when the stream failed, the server took nothing for
    // a second, or the wait was cancelled.
    bool Write(const std::uint8_t* pData, std::size_t nBytes);
    // Seconds of the stream heard so far (the server's own account, with its latency); negative
    // while it has none.
    double Heard() const;
    void SetCorked(bool bCorked);
    // What was written is heard, at most until the deadline.
    void Drain(std::chrono::milliseconds nDeadline);
    // Runs the server's events for at most nMilliseconds.
    void Iterate(int nMilliseconds);

private:
    bool WaitForReady(bool (CAudioOutput::*pReady)() const, bool (CAudioOutput::*pFailed)() const);
    bool ContextReady() const;
    bool ContextFailed() const;
    bool StreamReady() const;
    bool StreamFailed() const;
    void Close();

    const std::atomic<bool>& m_bCancel;
    pa_mainloop* m_pLoop = nullptr;
    pa_context* m_pContext = nullptr;
    pa_stream* m_pStream = nullptr;
    bool m_bCorked = true;
};

} // namespace platform
