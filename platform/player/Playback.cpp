#include "platform/player/Playback.h"

#include "platform/player/AudioDecoder.h"
#include "platform/player/AudioOutput.h"
#include "platform/player/FrameRelay.h"
#include "platform/player/MediaReader.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include <pthread.h>

namespace platform {

namespace {
using std::chrono::milliseconds;

// Every wait of the pipeline lasts at most this long before it looks at an abort again.
constexpr milliseconds kStep(50);
// Packets read ahead of the decoders, and decoded frames ahead of the clock.
constexpr std::size_t kVideoPackets = 48;
constexpr std::size_t kAudioPackets = 256;
constexpr std::size_t kFramesAhead = 3;
// A jump of a stream's timestamps by more than this, forwards or backwards, is a break in the
// recording (joined files, a wrap), not a pause in it.
constexpr std::int64_t kLongestGap = std::int64_t(30) * AV_TIME_BASE;
constexpr std::int64_t kLongestStepBack = AV_TIME_BASE;
constexpr std::int64_t kStepAfterJump = AV_TIME_BASE / 25;
// Gaps in the sound up to this long are filled with silence, so that it stays with the picture.
constexpr double kLongestSilence = 2.0;
// A frame this much later than its time is dropped, so that the picture catches up.
constexpr double kLatestFrame = 0.1;

void Name(const char* pszName)
{
    pthread_setname_np(pthread_self(), pszName);
}

template <class Body>
void Run(std::shared_ptr<CPlayback> pSelf, const char* pszName, Body body)
{
    std::thread([pSelf = std::move(pSelf), pszName, body] {
        Name(pszName);
        ((*pSelf).*body)();
    }).detach();
}
} // namespace

std::shared_ptr<CPlayback> CPlayback::Start(int fd, std::uint64_t nSource, const Settings& settings,
                                            std::shared_ptr<CFrameRelay> pRelay, Listener listener)
{
    auto pPlayback = std::make_shared<CPlayback>(Private(), fd, nSource, settings, std::move(pRelay), std::move(listener));
    Run(pPlayback, "zf-demux", &CPlayback::Demux);
    return pPlayback;
}

CPlayback::CPlayback(Private, int fd, std::uint64_t nSource, const Settings& settings,
                     std::shared_ptr<CFrameRelay> pRelay, Listener listener)
    : m_nSource(nSource)
    , m_settings(settings)
    , m_pRelay(std::move(pRelay))
    , m_listener(std::move(listener))
    , m_pCancel(std::make_shared<std::atomic<bool>>(false))
    , m_clock(settings.dRate)
    , m_pReader(std::make_unique<CMediaReader>(fd, m_pCancel))
    , m_videoPackets(kVideoPackets)
    , m_audioPackets(kAudioPackets)
    , m_frames(kFramesAhead)
    , m_bWantPlay(settings.bAutoStart)
{
}

CPlayback::~CPlayback() = default;

void CPlayback::Play()
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_bEnded)
            return;
        if (!m_bWantPlay) {
            m_bWantPlay = true;
            if (m_bFirstData)
                m_clock.StartAt(m_dFirstTime);
        }
    }
    m_clock.Resume();
    Tell(News::Playing);
}

void CPlayback::Pause()
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_bEnded)
            return;
    }
    m_clock.Pause();
    Tell(News::Paused);
}

void CPlayback::Abort()
{
    m_pCancel->store(true);
    {
        const std::lock_guard lock(m_mutex);
        m_bTold = false;
    }
    m_videoPackets.Abort();
    m_audioPackets.Abort();
    m_frames.Abort();
}

void CPlayback::Tell(News news)
{
    const std::lock_guard lock(m_mutex);
    if (m_bTold)
        m_listener(news);
}

// The demux thread.

void CPlayback::Demux()
{
    if (!Open()) {
        if (!IsAborted())
            Tell(News::Failed);
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_nRunning = (m_pVideo ? 1 : 0) + (m_pAudio ? 1 : 0);
    }
    if (m_pVideo) {
        Run(shared_from_this(), "zf-video", &CPlayback::DecodeVideo);
        Run(shared_from_this(), "zf-present", &CPlayback::Present);
    }
    if (m_pAudio)
        Run(shared_from_this(), "zf-audio", &CPlayback::PlaySound);
    ReadPackets();
    m_videoPackets.Finish();
    m_audioPackets.Finish();
}

bool CPlayback::Open()
{
    AVFormatContext* pContext = avformat_alloc_context();
    if (!pContext || !m_pReader->Attach(*pContext)) {
        avformat_free_context(pContext);
        return false;
    }
    // On failure FFmpeg frees the context itself.
    if (avformat_open_input(&pContext, nullptr, nullptr, nullptr) < 0 || IsAborted()) {
        avformat_close_input(&pContext);
        return false;
    }
    m_pInput.reset(pContext);
    // A frame size the headers give that is too large is refused before a single frame is decoded.
    for (unsigned i = 0; i < m_pInput->nb_streams; ++i) {
        const AVCodecParameters& params = *m_pInput->streams[i]->codecpar;
        if (params.codec_type == AVMEDIA_TYPE_VIDEO && (params.width > 0 || params.height > 0)
            && !CVideoDecoder::IsShowable(params.width, params.height))
            return false;
    }
    if (avformat_find_stream_info(m_pInput.get(), nullptr) < 0 || IsAborted())
        return false;
    m_nVideoStream = av_find_best_stream(m_pInput.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (m_nVideoStream >= 0) {
        const AVStream& stream = *m_pInput->streams[m_nVideoStream];
        if ((stream.codecpar->width > 0 || stream.codecpar->height > 0)
            && !CVideoDecoder::IsShowable(stream.codecpar->width, stream.codecpar->height))
            return false;
        m_pVideo = std::make_unique<CVideoDecoder>(stream, m_settings.nShownWidth, m_settings.nShownHeight);
        if (!m_pVideo->IsOpen())
            m_pVideo.reset();
    }
    m_nAudioStream = av_find_best_stream(m_pInput.get(), AVMEDIA_TYPE_AUDIO, -1, m_nVideoStream, nullptr, 0);
    // A sound track that cannot be decoded (an unknown tag, no channels) leaves the video to play alone.
    if (m_nAudioStream >= 0 && m_pInput->streams[m_nAudioStream]->codecpar->ch_layout.nb_channels > 0) {
        m_pAudio = std::make_unique<CAudioDecoder>(*m_pInput->streams[m_nAudioStream]);
        if (!m_pAudio->IsOpen())
            m_pAudio.reset();
    }
    return m_pVideo || m_pAudio;
}

void CPlayback::ReadPackets()
{
    std::vector<StreamTime> times(m_pInput->nb_streams);
    m_pReader->Found();
    while (!IsAborted()) {
        PacketPtr pPacket(av_packet_alloc());
        if (!pPacket)
            return;
        const int nRead = av_read_frame(m_pInput.get(), pPacket.get());
        if (nRead == AVERROR(EAGAIN)) {
            std::this_thread::sleep_for(kStep);
            continue;
        }
        if (nRead < 0)
            return;
        const int nStream = pPacket->stream_index;
        CBoundedQueue<PacketPtr>* pQueue = nStream == m_nVideoStream && m_pVideo ? &m_videoPackets
            : nStream == m_nAudioStream && m_pAudio                              ? &m_audioPackets
                                                                                 : nullptr;
        // A stream that appears only later is not played.
        if (!pQueue)
            continue;
        m_pReader->Found();
        Mend(*pPacket, times[std::size_t(nStream)]);
        while (!pQueue->Push(pPacket, kStep)) {
            if (IsAborted())
                return;
        }
    }
}

void CPlayback::Mend(AVPacket& packet, StreamTime& time) const
{
    const std::int64_t nStamp = packet.dts != AV_NOPTS_VALUE ? packet.dts : packet.pts;
    if (nStamp == AV_NOPTS_VALUE)
        return;
    const AVRational timeBase = m_pInput->streams[packet.stream_index]->time_base;
    std::int64_t nTime = av_rescale_q(nStamp, timeBase, AV_TIME_BASE_Q) + time.nOffset;
    if (time.nLast != AV_NOPTS_VALUE && (nTime - time.nLast > kLongestGap || time.nLast - nTime > kLongestStepBack)) {
        const std::int64_t nStep = packet.duration > 0 ? av_rescale_q(packet.duration, timeBase, AV_TIME_BASE_Q)
                                                       : kStepAfterJump;
        time.nOffset += time.nLast + nStep - nTime;
        nTime = time.nLast + nStep;
    }
    time.nLast = nTime;
    // A muxer that jumps may do so in a packet's presentation time a packet before its decoding time.
    if (packet.pts != AV_NOPTS_VALUE && packet.dts != AV_NOPTS_VALUE
        && std::abs(av_rescale_q(packet.pts - packet.dts, timeBase, AV_TIME_BASE_Q)) > kLongestGap)
        packet.pts = packet.dts;
    if (time.nOffset == 0)
        return;
    const std::int64_t nShift = av_rescale_q(time.nOffset, AV_TIME_BASE_Q, timeBase);
    if (packet.pts != AV_NOPTS_VALUE)
        packet.pts += nShift;
    if (packet.dts != AV_NOPTS_VALUE)
        packet.dts += nShift;
}

// The video threads.

void CPlayback::DecodeVideo()
{
    const auto take = [this](DecodedFrame frame) {
        while (!m_frames.Push(frame, kStep)) {
            if (IsAborted())
                return false;
        }
        return true;
    };
    for (;;) {
        PacketPtr pPacket;
        switch (m_videoPackets.Pop(pPacket, kStep)) {
        case CBoundedQueue<PacketPtr>::Aborted:
            return;
        case CBoundedQueue<PacketPtr>::Empty:
            continue;
        case CBoundedQueue<PacketPtr>::Finished:
            // A decoder that holds frames back gives them up at the end.
            if (m_pVideo->Decode(nullptr, take))
                m_frames.Finish();
            return;
        case CBoundedQueue<PacketPtr>::Taken:
            if (!m_pVideo->Decode(pPacket.get(), take))
                return;
            break;
        }
    }
}

void CPlayback::Present()
{
    bool bFirst = true;
    double dEnd = 0.0;
    for (;;) {
        DecodedFrame frame;
        const auto result = m_frames.Pop(frame, kStep);
        if (result == CBoundedQueue<DecodedFrame>::Aborted)
            return;
        if (result == CBoundedQueue<DecodedFrame>::Finished)
            break;
        if (result == CBoundedQueue<DecodedFrame>::Empty)
            continue;
        dEnd = frame.dTime + frame.dDuration;
        if (bFirst) {
            bFirst = false;
            FirstData(frame.dTime);
            // Before Play, the first picture shows and waits.
            if (!m_clock.IsStarted()) {
                Show(frame);
                continue;
            }
        }
        if (!WaitForClock(frame.dTime))
            return;
        if (m_clock.Now() - frame.dTime <= std::max(kLatestFrame, 2 * frame.dDuration))
            Show(frame);
    }
    // A stream that never gave a frame has nothing to wait for.
    if (bFirst || WaitForClock(dEnd))
        StreamDone();
}

void CPlayback::Show(DecodedFrame& frame)
{
    const double dTime = frame.dTime;
    m_pRelay->Deliver(std::move(frame.pFrame), m_nSource);
    ++m_nFramesShown;
    const std::lock_guard lock(m_mutex);
    m_bShownOrHeard = true;
    if (m_bSoundLeads) {
        // What is heard now, from the server's last account, against the frame's time.
        const double dOffset = m_dHeard + std::chrono::duration<double>(std::chrono::steady_clock::now() - m_heardAt).count()
            - dTime;
        ++m_sync.nFrames;
        m_dOffsetSum += dOffset;
        m_sync.dMean = m_dOffsetSum / double(m_sync.nFrames);
        m_sync.dLargest = std::max(m_sync.dLargest, std::abs(dOffset));
    }
}

CPlayback::SyncStats CPlayback::GetSyncStats() const
{
    const std::lock_guard lock(m_mutex);
    return m_sync;
}

bool CPlayback::WaitForClock(double dTime)
{
    while (!m_clock.WaitUntil(dTime, kStep)) {
        if (IsAborted())
            return false;
    }
    return !IsAborted();
}

// The sound's thread.

void CPlayback::PlaySound()
{
    const int nStreamRate = m_pAudio->GetStreamRate();
    m_nSoundRate = nStreamRate > 0 ? std::clamp(nStreamRate, 8000, 192000) : 48000;
    // Slowed down or sped up, the clip plays without sound.
    if (m_settings.dRate == 1.0) {
        m_pOutput = std::make_unique<CAudioOutput>(m_nSoundRate, m_settings.nVolume, m_settings.bMute, *m_pCancel);
        if (!m_pOutput->IsOpen())
            m_pOutput.reset();
    }
    // Without an output nothing is resampled: the sound only keeps its time.
    const int nRate = m_pOutput ? m_nSoundRate : 0;
    const auto take = [this](const std::uint8_t* pData, std::size_t nBytes, double dTime, double dLength) {
        return Sound(pData, nBytes, dTime, dLength);
    };
    for (;;) {
        PacketPtr pPacket;
        const auto result = m_audioPackets.Pop(pPacket, kStep);
        if (result == CBoundedQueue<PacketPtr>::Aborted)
            return;
        if (result == CBoundedQueue<PacketPtr>::Empty) {
            if (m_pOutput)
                m_pOutput->Iterate(0);
            continue;
        }
        const bool bEnd = result == CBoundedQueue<PacketPtr>::Finished;
        if (!m_pAudio->Decode(bEnd ? nullptr : pPacket.get(), nRate, take))
            return;
        if (bEnd)
            break;
    }
    if (m_pOutput)
        m_pOutput->Drain(milliseconds(2000));
    if (!m_bSoundStarted || WaitForClock(m_dSoundEnd))
        StreamDone();
}

bool CPlayback::Sound(const std::uint8_t* pData, std::size_t nBytes, double dTime, double dLength)
{
    if (!m_bSoundStarted) {
        FirstData(dTime);
        // Sound that comes after the picture's start waits for its time; sound that is over by then
        // is not played.
        if (m_clock.IsStarted() && m_clock.Now() > dTime + dLength)
            return true;
        if (!WaitForClock(dTime))
            return false;
    }
    while (m_clock.IsPaused()) {
        if (m_pOutput) {
            m_pOutput->SetCorked(true);
            m_pOutput->Iterate(int(kStep.count()));
        } else {
            std::this_thread::sleep_for(kStep);
        }
        if (IsAborted())
            return false;
    }
    m_dSoundEnd = std::max(m_dSoundEnd, dTime + dLength);
    {
        const std::lock_guard lock(m_mutex);
        m_bShownOrHeard = true;
    }
    if (!m_pOutput) {
        // Without an output the sound is timed by the clock alone, so that its end comes in time.
        m_bSoundStarted = true;
        return WaitForClock(dTime);
    }
    return WriteSound(pData, nBytes, dTime, dLength);
}

bool CPlayback::WriteSound(const std::uint8_t* pData, std::size_t nBytes, double dTime, double dLength)
{
    m_pOutput->SetCorked(false);
    const double dGap = dTime - m_dSoundNext;
    std::vector<std::uint8_t> silence;
    if (m_bSoundStarted && dGap > 0.0 && dGap <= kLongestSilence) {
        silence.resize(std::size_t(dGap * m_nSoundRate) * CAudioOutput::kBytesPerFrame);
        m_dSoundWritten += double(silence.size()) / CAudioOutput::kBytesPerFrame / m_nSoundRate;
    } else if (!m_bSoundStarted || std::abs(dGap) > kLatestFrame) {
        m_dSegmentWritten = m_dSoundWritten;
        m_dSegmentTime = dTime;
    }
    m_bSoundStarted = true;
    if (!m_pOutput->Write(silence.data(), silence.size()) || !m_pOutput->Write(pData, nBytes)) {
        // A stream the server dropped: the rest plays without sound.
        m_pOutput.reset();
        const std::lock_guard lock(m_mutex);
        m_bSoundLeads = false;
        return !IsAborted();
    }
    m_dSoundWritten += double(nBytes) / CAudioOutput::kBytesPerFrame / m_nSoundRate;
    m_dSoundNext = dTime + dLength;
    const double dHeard = m_pOutput->Heard();
    // While the server has sound to play, it tells the time; starved, the monotonic clock goes on.
    const bool bLeads = dHeard >= m_dSegmentWritten && dHeard < m_dSoundWritten - 0.01;
    const double dHeardTime = m_dSegmentTime + (dHeard - m_dSegmentWritten);
    if (bLeads)
        m_clock.SetBySound(dHeardTime);
    const std::lock_guard lock(m_mutex);
    m_bSoundLeads = bLeads;
    m_dHeard = dHeardTime;
    m_heardAt = std::chrono::steady_clock::now();
    return true;
}

// Shared.

void CPlayback::FirstData(double dTime)
{
    const std::lock_guard lock(m_mutex);
    if (m_bFirstData)
        return;
    m_bFirstData = true;
    m_dFirstTime = dTime;
    if (!m_bWantPlay) {
        if (m_bTold)
            m_listener(News::Opened);
        return;
    }
    m_clock.StartAt(dTime);
    if (m_bTold && !m_clock.IsPaused())
        m_listener(News::Playing);
}

void CPlayback::StreamDone()
{
    const std::lock_guard lock(m_mutex);
    if (--m_nRunning > 0)
        return;
    m_bEnded = true;
    if (m_bTold)
        m_listener(m_bShownOrHeard ? News::Ended : News::Failed);
}

} // namespace platform
