/*
 * Runs a thread procedure on a thread that first waits in Run until ResumeThread or Stop. The
 * flags are shared under one mutex, and m_wake tells the waiting thread to look at them again.
 */
#include "platform/machine/WorkerThread.h"

#include <system_error>

namespace platform {

namespace {

ThreadStarter& InstalledStarter()
{
    static ThreadStarter starter;
    return starter;
}

} // namespace

void InstallThreadStarter(ThreadStarter starter)
{
    InstalledStarter() = std::move(starter);
}

std::unique_ptr<CWorkerThread> AfxBeginThread(AFX_THREADPROC pfnThreadProc, void* pParam)
{
    std::unique_ptr<CWorkerThread> pThread(new CWorkerThread);
    // The thread holds a bare pointer to the worker, which stays valid because the destructor
    // joins before the members go.
    std::function<void()> body = [pWorker = pThread.get(), pfnThreadProc, pParam] {
        pWorker->Run(pfnThreadProc, pParam);
    };
    try {
        const ThreadStarter& starter = InstalledStarter();
        pThread->m_thread = starter ? starter(std::move(body)) : std::thread(std::move(body));
    } catch (const std::system_error&) {
        return nullptr;
    }
    return pThread;
}

CWorkerThread::~CWorkerThread()
{
    Stop();
}

void CWorkerThread::ResumeThread()
{
    {
        const std::lock_guard lock(m_mutex);
        m_bPaused = false;
    }
    m_wake.notify_all();
}

void CWorkerThread::SuspendThread()
{
    const std::lock_guard lock(m_mutex);
    m_bPaused = true;
}

void CWorkerThread::Stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_bStop = true;
    }
    m_wake.notify_all();
    // Not joinable after an earlier Stop or a failed start, so the destructor may call this again.
    // The body must not call it: a thread cannot join itself.
    if (m_thread.joinable())
        m_thread.join();
}

bool CWorkerThread::HasEnded() const
{
    const std::lock_guard lock(m_mutex);
    return m_bEnded;
}

bool CWorkerThread::WaitWhilePaused()
{
    std::unique_lock lock(m_mutex);
    // A stop outranks a pause, so a paused body wakes to end.
    m_wake.wait(lock, [this] { return !m_bPaused || m_bStop; });
    return !m_bStop;
}

void CWorkerThread::Run(AFX_THREADPROC pfnThreadProc, void* pParam)
{
    if (WaitWhilePaused())
        pfnThreadProc(pParam);
    const std::lock_guard lock(m_mutex);
    m_bEnded = true;
}

} // namespace platform
