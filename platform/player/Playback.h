#pragma once
// One clip played, from its open file to the video window and the sound
// output. Four threads of its own, named so in a debugger:
// - "zf-demux" opens the clip through the reader, finds its streams and reads
//   their packets into two bounded queues, mending timestamps that jump;
// - "zf-video" decodes the video a few frames ahead (libavcodec's own workers
//   inherit the name);
// - "zf-present" hands each frame to the relay when the clock reaches it;
// - "zf-audio" decodes and resamples the sound and writes it to the output;
//   what the output has played sets the clock.
// Every hand-over between them is a queue or a lock of ours. Each thread holds
// the playback, which goes with the last of them: an aborted playback whose
// read hangs on a slow share is left to finish on its own and frees what it
// holds then; nobody waits for it.
#include "platform/player/AvPointers.h"
#include "platform/player/BoundedQueue.h"
#include "platform/player/MediaClock.h"
#include "platform/player/VideoDecoder.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace platform {

class CAudioDecoder;
class CAudioOutput;
class CFrameRelay;
class CMediaReader;

class CPlayback : public std::enable_shared_from_this<CPlayback> {
    struct Private {};

public:
    // What the playback tells its owner, from any of its threads; nothing once aborted.
    // Opened: its first picture or sound is ready and waits for Play. Failed: nothing in it can be
    // shown or heard.
    enum class News { Opened, Playing, Paused, Ended, Failed };
    using Listener = std::function<void(News)>;

    struct Settings {
        bool bAutoStart = true;
        double dRate = 1.0; // other than 1, the clip plays without sound
        int nVolume = 50;
        bool bMute = false;
        int nShownWidth = 0; // the video window's size as the clip opens
        int nShownHeight = 0;
    };

    // Takes fd over and returns at once; the clip opens on the playback's own thread.
    static std::shared_ptr<CPlayback> Start(int fd, std::uint64_t nSource, const Settings& settings,
                                            std::shared_ptr<CFrameRelay> pRelay, Listener listener);
    CPlayback(Private, int fd, std::uint64_t nSource, const Settings& settings, std::shared_ptr<CFrameRelay> pRelay,
              Listener listener);
    ~CPlayback();
    CPlayback(const CPlayback&) = delete;
    CPlayback& operator=(const CPlayback&) = delete;

    // How far the picture was from the sound: at each frame shown while the sound set the clock, the
    // time of what was heard then (by the server's own account) less the frame's, in seconds.
    struct SyncStats {
        std::uint64_t nFrames = 0;
        double dMean = 0.0;
        double dLargest = 0.0; // the largest distance either way
    };

    // On any thread; each returns at once.
    void Play();
    void Pause();
    void Abort();
    std::uint64_t GetFramesShown() const { return m_nFramesShown.load(); }
    SyncStats GetSyncStats() const;

private:
    // Where a stream's timestamps jumped, the offset that makes them go on from where they were.
    struct StreamTime {
        std::int64_t nLast = AV_NOPTS_VALUE; // in AV_TIME_BASE units, mended
        std::int64_t nOffset = 0;
    };

    bool IsAborted() const { return m_pCancel->load(); }
    void Demux();
    bool Open();
    void ReadPackets();
    void Mend(AVPacket& packet, StreamTime& time) const;
    void DecodeVideo();
    void Present();
    void Show(DecodedFrame& frame);
    void PlaySound();
    bool Sound(const std::uint8_t* pData, std::size_t nBytes, double dTime, double dLength);
    bool WriteSound(const std::uint8_t* pData, std::size_t nBytes, double dTime, double dLength);
    bool WaitForClock(double dTime);
    void FirstData(double dTime);
    void StreamDone();
    void Tell(News news);

    // Set at construction.
    const std::uint64_t m_nSource;
    const Settings m_settings;
    const std::shared_ptr<CFrameRelay> m_pRelay;
    const Listener m_listener;
    const std::shared_ptr<std::atomic<bool>> m_pCancel;
    CMediaClock m_clock; // guards itself

    // The demux thread's; the decoders pass to their threads as those start.
    std::unique_ptr<CMediaReader> m_pReader;
    InputPtr m_pInput;
    int m_nVideoStream = -1;
    int m_nAudioStream = -1;
    std::unique_ptr<CVideoDecoder> m_pVideo;
    std::unique_ptr<CAudioDecoder> m_pAudio;

    // The hand-overs: packets to the decoders, frames to the presenter.
    CBoundedQueue<PacketPtr> m_videoPackets;
    CBoundedQueue<PacketPtr> m_audioPackets;
    CBoundedQueue<DecodedFrame> m_frames;

    // The sound's own thread.
    std::unique_ptr<CAudioOutput> m_pOutput;
    int m_nSoundRate = 48000; // what the output plays
    bool m_bSoundStarted = false;
    double m_dSoundNext = 0.0;    // the time the next sound should have
    double m_dSoundWritten = 0.0; // seconds of sound written
    double m_dSoundEnd = 0.0;
    double m_dSegmentWritten = 0.0; // where the sound's current run of timestamps began
    double m_dSegmentTime = 0.0;

    // Guarded by m_mutex.
    mutable std::mutex m_mutex;
    bool m_bTold = true; // news is told until the abort
    bool m_bWantPlay;
    bool m_bFirstData = false;
    double m_dFirstTime = 0.0;
    bool m_bShownOrHeard = false;
    int m_nRunning = 0; // the streams not yet at their end
    bool m_bEnded = false;
    bool m_bSoundLeads = false;
    double m_dHeard = 0.0; // the clip's time heard at m_heardAt, as the server last told it
    std::chrono::steady_clock::time_point m_heardAt;
    double m_dOffsetSum = 0.0;
    SyncStats m_sync;

    std::atomic<std::uint64_t> m_nFramesShown = 0;
};

} // namespace platform
