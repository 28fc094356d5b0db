#include "platform/player/VideoWindow.h"

#include "platform/win/WindowClass.h"

#include <QPaintEvent>
#include <QPainter>

#include <utility>

namespace platform {

namespace {
// The layer's colour bits; the alpha byte of an RGB32 pixel is not part of the picture.
constexpr quint32 kColourBits = 0x00FFFFFF;
} // namespace

CVideoWindow::CVideoWindow(QWidget* pParent)
    : QWidget(pParent)
{
    SetClassName(this, "WMPVideoWindow");
    // Every pixel is painted from m_imgShown; the system need not clear anything first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Restart();
}

QImage CVideoWindow::SetPicture(const QImage& picture)
{
    QImage previous = std::exchange(m_imgPicture, picture);
    FitPicture(); // the window may have been resized since the picture was scaled
    Compose(rect());
    update();
    return previous;
}

void CVideoWindow::Clear()
{
    m_imgPicture = QImage();
    Restart();
}

void CVideoWindow::XorIntoOverlay(const QImage& image, const QPoint& at)
{
    const QImage source = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    const QRect target = QRect(at, source.size()) & m_imgOverlay.rect() & m_imgShown.rect();
    // The shown picture is the video XOR the layer, so one pass keeps both: what goes into the layer
    // goes into the shown picture alike.
    for (int y = target.top(); y <= target.bottom(); ++y) {
        const auto* pSource = reinterpret_cast<const quint32*>(source.constScanLine(y - at.y()));
        auto* pLayer = reinterpret_cast<quint32*>(m_imgOverlay.scanLine(y));
        auto* pShown = reinterpret_cast<quint32*>(m_imgShown.scanLine(y));
        for (int x = target.left(); x <= target.right(); ++x) {
            const quint32 nBits = pSource[x - at.x()] & kColourBits;
            pLayer[x] ^= nBits;
            pShown[x] ^= nBits;
        }
    }
    update(target);
}

void CVideoWindow::paintEvent(QPaintEvent* pEvent)
{
    QPainter painter(this);
    painter.drawImage(pEvent->rect(), m_imgShown, pEvent->rect());
}

void CVideoWindow::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    Restart();
}

void CVideoWindow::showEvent(QShowEvent* pEvent)
{
    QWidget::showEvent(pEvent);
    Restart();
}

void CVideoWindow::Restart()
{
    m_imgOverlay = QImage(size(), QImage::Format_RGB32);
    m_imgOverlay.fill(Qt::black);
    FitPicture();
    Compose(rect());
    update();
    emit DrawnAnew();
}

void CVideoWindow::FitPicture()
{
    if (m_imgPicture.size() == size())
        return;
    // Until the next frame arrives at the new size, the last one stretched; black before the first.
    if (!m_imgPicture.isNull()) {
        m_imgPicture = m_imgPicture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        m_imgPicture = QImage(size(), QImage::Format_RGB32);
        m_imgPicture.fill(Qt::black);
    }
}

void CVideoWindow::Compose(const QRect& rect)
{
    if (m_imgShown.size() != size())
        m_imgShown = QImage(size(), QImage::Format_RGB32);
    const QRect area = rect & m_imgShown.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* pPicture = reinterpret_cast<const quint32*>(m_imgPicture.constScanLine(y));
        const auto* pLayer = reinterpret_cast<const quint32*>(m_imgOverlay.constScanLine(y));
        auto* pShown = reinterpret_cast<quint32*>(m_imgShown.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            pShown[x] = pPicture[x] ^ (pLayer[x] & kColourBits);
    }
}

} // namespace platform
