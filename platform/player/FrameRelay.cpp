#include "platform/player/FrameRelay.h"

#include "platform/player/VideoWindow.h"

#include <new>

namespace platform {

CFrameRelay::CFrameRelay(CVideoWindow* pWindow, bool bStretchToFit)
    : m_pWindow(pWindow)
    , m_bStretchToFit(bStretchToFit)
{
}

void CFrameRelay::Deliver(const QVideoFrame& frame)
{
    QSize size;
    std::uint64_t nPlayback = 0;
    QImage picture;
    {
        const std::lock_guard lock(m_mutex);
        if (!m_pWindow || m_size.isEmpty())
            return;
        size = m_size;
        nPlayback = m_nPlayback;
        picture = std::move(m_imgSpare);
    }
    // A frame of any size must never end the program: what cannot be allocated is not shown.
    try {
        if (!picture.isDetached() || !CFrameScaler::IsPicture(picture, size))
            picture = CFrameScaler::NewPicture(size);
        if (!m_scaler.Scale(frame, picture, m_bStretchToFit))
            return;
        // Posted under the lock, so that the window cannot go while the call is queued for it.
        const std::lock_guard lock(m_mutex);
        if (m_pWindow && nPlayback == m_nPlayback)
            QMetaObject::invokeMethod(m_pWindow, [pRelay = shared_from_this(), picture, nPlayback] {
                pRelay->Show(picture, nPlayback);
            }, Qt::QueuedConnection);
    } catch (const std::bad_alloc&) {
    }
}

void CFrameRelay::SetSize(QSize size)
{
    const std::lock_guard lock(m_mutex);
    m_size = size;
}

void CFrameRelay::NewPlayback()
{
    const std::lock_guard lock(m_mutex);
    ++m_nPlayback;
}

void CFrameRelay::Detach()
{
    const std::lock_guard lock(m_mutex);
    m_pWindow = nullptr;
    m_imgSpare = QImage();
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
