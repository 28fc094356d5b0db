/*
 * Keeps a clip's time as an anchor: a clip time paired with the steady-clock moment it was taken,
 * from which the current time is extrapolated at the playback rate. Starting, a report from the
 * sound and resuming each set a new anchor moment and wake the waiters, which then work out their
 * wake-up time again. One mutex guards all the state that changes.
 */
#include "platform/player/MediaClock.h"

#include <algorithm>

namespace platform {

// A rate of zero, below zero or NaN becomes 1.0, since WaitUntil divides by it.
CMediaClock::CMediaClock(double dRate)
    : m_dRate(dRate > 0.0 ? dRate : 1.0)
{
}

// The caller must hold m_mutex. With an anchor of 10 s and a rate of 1.5, two real seconds later
// it gives 13 s.
double CMediaClock::NowLocked() const
{
    if (!m_bStarted)
        return 0.0;
    if (m_bPaused)
        return m_dAnchor;
    return m_dAnchor + std::chrono::duration<double>(Steady::now() - m_anchorTime).count() * m_dRate;
}

double CMediaClock::Now() const
{
    const std::lock_guard lock(m_mutex);
    return NowLocked();
}

bool CMediaClock::IsStarted() const
{
    const std::lock_guard lock(m_mutex);
    return m_bStarted;
}

bool CMediaClock::StartAt(double dTime)
{
    {
        const std::lock_guard lock(m_mutex);
        // This holds while paused too: a clock paused before its start takes dTime and stays there
        // until Resume.
        if (m_bStarted)
            return false;
        m_bStarted = true;
        m_dAnchor = dTime;
        m_anchorTime = Steady::now();
    }
    m_changed.notify_all();
    return true;
}

void CMediaClock::SetBySound(double dTime)
{
    {
        const std::lock_guard lock(m_mutex);
        // A position reported during a pause is dropped, or the halted clock would jump.
        if (m_bPaused)
            return;
        m_bStarted = true;
        m_dAnchor = dTime;
        m_anchorTime = Steady::now();
    }
    m_changed.notify_all();
}

void CMediaClock::Pause()
{
    const std::lock_guard lock(m_mutex);
    if (m_bPaused)
        return;
    // Read before m_bPaused is set; afterwards NowLocked would return the old anchor and lose the
    // time run since. Waiters need no wake-up, as they check the clock again when their wait ends.
    m_dAnchor = NowLocked();
    m_bPaused = true;
}

void CMediaClock::Resume()
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_bPaused)
            return;
        m_bPaused = false;
        // Leaves the paused time out: halted at 5 s for a minute, the clock goes on from 5 s.
        m_anchorTime = Steady::now();
    }
    m_changed.notify_all();
}

bool CMediaClock::IsPaused() const
{
    const std::lock_guard lock(m_mutex);
    return m_bPaused;
}

bool CMediaClock::WaitUntil(double dTime, std::chrono::milliseconds nWait) const
{
    std::unique_lock lock(m_mutex);
    const Steady::time_point deadline = Steady::now() + nWait;
    for (;;) {
        const double dNow = NowLocked();
        if (m_bStarted && dNow >= dTime)
            return true;
        // Running, the clock reaches dTime at a known moment; paused or not started, only a change
        // can bring it nearer.
        Steady::time_point until = deadline;
        if (m_bStarted && !m_bPaused)
            until = std::min(deadline, Steady::now()
                                           + std::chrono::duration_cast<Steady::duration>(
                                               std::chrono::duration<double>((dTime - dNow) / m_dRate)));
        // A timeout before the deadline only means that dTime should be reached by now, so the
        // loop checks again; the clock may have been paused or set back meanwhile.
        if (m_changed.wait_until(lock, until) == std::cv_status::timeout && Steady::now() >= deadline) {
            const double dLast = NowLocked();
            return m_bStarted && dLast >= dTime;
        }
    }
}

} // namespace platform
