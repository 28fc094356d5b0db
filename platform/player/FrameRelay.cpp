#include "platform/player/FrameRelay.h"

#include "platform/player/ThreadHandOver.h"
#include "platform/player/VideoWindow.h"

#include <new>

namespace platform {

CFrameRelay::CFrameRelay(CVideoWindow* pWindow, bool bStretchToFit)
    : m_pWindow(pWindow)
    , m_bStretchToFit(bStretchToFit)
    , m_thread(&CFrameRelay::Run, this)
{
}

CFrameRelay::~CFrameRelay()
{
    Detach();
}

void CFrameRelay::Deliver(const QVideoFrame& frame)
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_pWindow || m_nBegunSource != m_nSource)
            return;
        m_frame = frame;
        m_nFramePlayback = m_nPlayback;
    }
    m_wake.notify_one();
}

void CFrameRelay::SetSize(QSize size)
{
    const std::lock_guard lock(m_mutex);
    m_size = size;
}

void CFrameRelay::SourceBegins(std::uint64_t nSource)
{
    const std::lock_guard lock(m_mutex);
    m_nBegunSource = nSource;
}

void CFrameRelay::NewSource(std::uint64_t nSource)
{
    const std::lock_guard lock(m_mutex);
    m_nSource = nSource;
    ++m_nPlayback;
}

void CFrameRelay::NewPlayback()
{
    const std::lock_guard lock(m_mutex);
    ++m_nPlayback;
}

void CFrameRelay::Detach()
{
    {
        const std::lock_guard lock(m_mutex);
        m_pWindow = nullptr;
        m_frame = QVideoFrame();
        m_imgSpare = QImage();
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void CFrameRelay::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return !m_pWindow || m_frame.isValid(); });
        if (!m_pWindow)
            return;
        const QVideoFrame frame = std::exchange(m_frame, QVideoFrame());
        const std::uint64_t nPlayback = m_nFramePlayback;
        const QSize size = m_size;
        QImage picture = std::move(m_imgSpare);
        lock.unlock();
        if (!size.isEmpty())
            Scale(frame, size, nPlayback, std::move(picture));
        lock.lock();
    }
}

void CFrameRelay::Scale(const QVideoFrame& frame, QSize size, std::uint64_t nPlayback, QImage picture)
{
    // A frame of any size must never end the program: what cannot be allocated is not shown.
    try {
        if (!picture.isDetached() || !CFrameScaler::IsPicture(picture, size))
            picture = CFrameScaler::NewPicture(size);
        if (!m_scaler.Scale(frame, picture, m_bStretchToFit))
            return;
        // Posted under the lock, so that the window cannot go while the call is queued for it.
        const std::lock_guard lock(m_mutex);
        if (m_pWindow && nPlayback == m_nPlayback)
            PostTo(m_pWindow, [pRelay = shared_from_this(), picture, nPlayback] { pRelay->Show(picture, nPlayback); });
    } catch (const std::bad_alloc&) {
    }
}

void CFrameRelay::Show(const QImage& picture, std::uint64_t nPlayback)
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_pWindow || nPlayback != m_nPlayback)
            return;
    }
    QImage previous = m_pWindow->SetPicture(picture);
    const std::lock_guard lock(m_mutex);
    m_imgSpare = std::move(previous);
}

} // namespace platform
