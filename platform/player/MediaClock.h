#pragma once
// The playback's clock, in seconds of the clip's own timestamps. It runs on the
// monotonic clock from the moment it is started, at the playback's rate; while
// sound plays, the sound's position sets it, so that the picture follows the
// sound. Paused, it stands still. Shared by the threads of one playback.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

class CMediaClock {
public:
    explicit CMediaClock(double dRate);

    // The clip's time now; 0 until started.
    double Now() const;
    bool IsStarted() const;
    // Starts it at the given time unless it runs already; true when this call started it.
    bool StartAt(double dTime);
    // The sound has played up to dTime.
    void SetBySound(double dTime);
    void Pause();
    void Resume();
    bool IsPaused() const;

    // Waits until the clock reaches dTime, at most nWait; true when it has.
    bool WaitUntil(double dTime, std::chrono::milliseconds nWait) const;

private:
    using Steady = std::chrono::steady_clock;
    double NowLocked() const;

    const double m_dRate;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_bStarted = false;
    bool m_bPaused = false;
    double m_dAnchor = 0.0;    // the clip's time at m_anchorTime
    Steady::time_point m_anchorTime;
};

} // namespace platform
