#include "platform/player/FrameRelay.h"

#include "platform/player/ThreadHandOver.h"
#include "platform/player/VideoWindow.h"

#include <new>

namespace platform {

std::shared_ptr<CFrameRelay> CFrameRelay::Create(CVideoWindow* pWindow, bool bStretchToFit)
{
    auto pRelay = std::make_shared<CFrameRelay>(Private(), pWindow, bStretchToFit);
    pRelay->m_thread = std::thread(&CFrameRelay::Run, pRelay.get());
    return pRelay;
}

CFrameRelay::CFrameRelay(Private, CVideoWindow* pWindow, bool bStretchToFit)
    : m_bStretchToFit(bStretchToFit)
    , m_pWindow(pWindow)
{
}

CFrameRelay::~CFrameRelay()
{
    // Owners stop the relay before they let it go; this covers one that did not.
    if (m_thread.joinable())
        StopAndWait();
}

void CFrameRelay::Deliver(FramePtr pFrame, std::uint64_t nSource)
{
    FramePtr pDropped;
    {
        const std::lock_guard lock(m_mutex);
        if (m_bStop || nSource != m_nSource)
            return;
        pDropped = std::exchange(m_pFrame, std::move(pFrame));
        m_nFrameGeneration = m_nGeneration;
    }
    m_wake.notify_one();
}

void CFrameRelay::SetSize(QSize size)
{
    {
        const std::lock_guard lock(m_mutex);
        m_size = size;
    }
    // A frame that came before the window had a size (a still's only one) is drawn now.
    m_wake.notify_one();
}

void CFrameRelay::ExpectSource(std::uint64_t nSource)
{
    const std::lock_guard lock(m_mutex);
    m_nSource = nSource;
    ++m_nGeneration;
}

void CFrameRelay::DropFramesSoFar()
{
    const std::lock_guard lock(m_mutex);
    ++m_nGeneration;
}

void CFrameRelay::StopAndWait()
{
    FramePtr pDropped;
    QImage dropped;
    {
        const std::lock_guard lock(m_mutex);
        m_bStop = true;
        m_pWindow = nullptr;
        pDropped = std::move(m_pFrame);
        dropped = std::move(m_imgSpare);
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

bool CFrameRelay::IsIdle() const
{
    const std::lock_guard lock(m_mutex);
    return !m_bScaling && (!m_pFrame || m_size.isEmpty());
}

void CFrameRelay::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_bStop || (m_pFrame && !m_size.isEmpty()); });
        if (m_bStop)
            return;
        const FramePtr pFrame = std::move(m_pFrame);
        const std::uint64_t nGeneration = m_nFrameGeneration;
        const QSize size = m_size;
        QImage picture = std::move(m_imgSpare);
        m_bScaling = true;
        lock.unlock();
        Scale(*pFrame, size, nGeneration, std::move(picture));
        lock.lock();
        m_bScaling = false;
    }
}

void CFrameRelay::Scale(const AVFrame& frame, QSize size, std::uint64_t nGeneration, QImage picture)
{
    // A frame of any size must never end the program: what cannot be allocated is not shown.
    try {
        if (!picture.isDetached() || !CFrameScaler::IsPaddedPicture(picture, size))
            picture = CFrameScaler::NewPicture(size);
        if (!m_scaler.Scale(frame, picture, m_bStretchToFit))
            return;
        // Posted under the lock, so that the window cannot go while the call is queued for it.
        const std::lock_guard lock(m_mutex);
        if (!m_bStop && nGeneration == m_nGeneration)
            PostTo(m_pWindow, [pRelay = shared_from_this(), picture, nGeneration] { pRelay->Show(picture, nGeneration); });
    } catch (const std::bad_alloc&) {
    }
}

void CFrameRelay::Show(const QImage& picture, std::uint64_t nGeneration)
{
    CVideoWindow* pWindow = nullptr;
    {
        const std::lock_guard lock(m_mutex);
        if (m_bStop || nGeneration != m_nGeneration)
            return;
        pWindow = m_pWindow;
    }
    // Outside the lock, so that the decoder's hand-over never waits for the window's drawing. Only
    // this thread clears m_pWindow, so the window is still there.
    QImage previous = pWindow->SetPicture(picture);
    const std::lock_guard lock(m_mutex);
    m_imgSpare = std::move(previous);
}

} // namespace platform
