#include "platform/win/XorOverlay.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

namespace platform {

void IXorOverlay::XorMarkedIntoOverlay(const QImage& image, const CPixelMarks&, const QPoint& at)
{
    XorIntoOverlay(image, at);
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
