#include "platform/win/Bitmap.h"

#include "platform/win/DC.h"
#include "platform/win/GdiObjects.h"

namespace platform {

CBitmap::~CBitmap()
{
    // A bitmap that goes while selected leaves its context on the stock bitmap, never dangling.
    if (m_pSelectedInto)
        m_pSelectedInto->Deselect(this);
    DeleteObject();
}

bool CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    if (!pDC || nWidth <= 0 || nHeight <= 0 || !m_image.isNull())
        return false;
    m_image = QImage(nWidth, nHeight, QImage::Format_RGB32);
    if (m_image.isNull())
        return false;
    CountGdiObject(+1);
    return true;
}

bool CBitmap::DeleteObject()
{
    if (m_image.isNull() || m_pSelectedInto)
        return false;
    m_image = QImage();
    CountGdiObject(-1);
    return true;
}

} // namespace platform
