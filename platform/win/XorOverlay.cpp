#include "platform/win/XorOverlay.h"

#include <QImage>
#include <QPoint>

namespace platform {

void IXorOverlay::ClearOverlay()
{
    // A copy: XorIntoOverlay may write the layer while it reads the image.
    XorIntoOverlay(GetOverlay().copy(), QPoint(0, 0));
}

} // namespace platform
