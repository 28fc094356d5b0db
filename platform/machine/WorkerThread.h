#pragma once
// A worker thread that is created paused, first runs on its first resume,
// pauses only where its body asks (WaitWhilePaused), and is stopped and joined
// by its owner. The object outlives its thread until the owner lets it go, so
// resume and pause after the body has returned are harmless.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

using AFX_THREADPROC = unsigned (*)(void* pParam);

class CWorkerThread {
public:
    ~CWorkerThread(); // Stop
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    // Lets the body run, the first time or after a pause.
    void ResumeThread();
    // Asks the body to wait at its next WaitWhilePaused.
    void SuspendThread();
    // Asks the body to end, wakes it if it waits, and waits until the thread has ended.
    // A body that never ran never runs.
    void Stop();
    bool HasEnded() const;

    // Called by the body at its safe points: waits while paused; false once a stop is asked.
    bool WaitWhilePaused();

private:
    friend std::unique_ptr<CWorkerThread> AfxBeginThread(AFX_THREADPROC pfnThreadProc, void* pParam);
    CWorkerThread() = default;
    void Run(AFX_THREADPROC pfnThreadProc, void* pParam);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_bPaused = true;
    bool m_bStop = false;
    bool m_bEnded = false;
    std::thread m_thread;
};

// The worker, paused before its body; nullptr when the system cannot create a thread.
std::unique_ptr<CWorkerThread> AfxBeginThread(AFX_THREADPROC pfnThreadProc, void* pParam);

// How threads are started: the system's, unless a test installed a starter (one that fails);
// an empty function puts the system's back.
using ThreadStarter = std::function<std::thread(std::function<void()>)>;
void InstallThreadStarter(ThreadStarter starter);

} // namespace platform
