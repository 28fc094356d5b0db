/*
 * Holds a picture as a 32-bit QImage, with its size and stride kept beside it. Creating and
 * deleting the pixels move the GDI object count up and down by one. The raw pointer that Bits()
 * caches lasts until the image is handed out, filled or deleted.
 */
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
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nStride = m_image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    CountGdiObject(+1);
    return true;
}

bool CBitmap::DeleteObject()
{
    // A bitmap without pixels returns false here, so the destructor does not count down for one
    // that was never created.
    if (m_image.isNull() || m_pSelectedInto)
        return false;
    m_image = QImage();
    m_nWidth = m_nHeight = 0;
    m_nStride = 0;
    m_pBits = nullptr;
    CountGdiObject(-1);
    return true;
}

QRgb* CBitmap::Bits()
{
    if (!m_pBits)
        m_pBits = reinterpret_cast<QRgb*>(m_image.bits());
    return m_pBits;
}

} // namespace platform
