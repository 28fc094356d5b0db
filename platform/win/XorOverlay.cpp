#include "platform/win/XorOverlay.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QWidget>

namespace platform {

void IXorOverlay::XorDotsIntoOverlay(std::span<const PixelDot> dots, const QSize& size, quint64, const QPoint& at)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::black);
    for (const PixelDot& dot : dots)
        picture.setPixel(dot.x, dot.y, dot.rgb);
    XorIntoOverlay(picture, at);
}

void IXorOverlay::ClearOverlay()
{
    // A copy: XorIntoOverlay may write the layer while it reads the image.
    XorIntoOverlay(GetOverlay().copy(), QPoint(0, 0));
}

bool ClearOverlay(QWidget* hWnd)
{
    auto* pOverlay = dynamic_cast<IXorOverlay*>(hWnd);
    if (!pOverlay)
        return false;
    pOverlay->ClearOverlay();
    return true;
}

} // namespace platform
