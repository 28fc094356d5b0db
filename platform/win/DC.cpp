/*
 * Gives bitmaps and windows a device context that is empty, attached to a window or backed by
 * memory, and its kind decides which calls succeed. Pixels are set and blackened in the bitmap
 * selected into a memory context; SRCINVERT then carries them to the overlay of a window context's
 * widget. Context and bitmap point at each other while selected, so both ends have to change
 * together. Attaching or creating adds one to the GDI object count, and ending the context takes
 * it off again.
 */
#include "platform/win/DC.h"

#include "platform/win/GdiObjects.h"
#include "platform/win/XorOverlay.h"

#include <algorithm>

namespace platform {

namespace {
QRgb ToRgb(COLORREF crColor)
{
    // The lowest byte is red, so 0x00FF8000 gives red 0, green 128 and blue 255.
    return qRgb(static_cast<int>(crColor & 0xFF), static_cast<int>((crColor >> 8) & 0xFF),
                static_cast<int>((crColor >> 16) & 0xFF));
}
} // namespace

CDC::~CDC()
{
    // DeleteDC lowers the count itself, so only a window context does it here.
    if (m_kind == Kind::Memory)
        DeleteDC();
    else if (m_kind == Kind::Window)
        CountGdiObject(-1);
}

bool CDC::AttachWindow(QWidget* hWnd)
{
    if (!hWnd || m_kind != Kind::None)
        return false;
    m_kind = Kind::Window;
    m_hWnd = hWnd;
    CountGdiObject(+1);
    return true;
}

bool CDC::CreateCompatibleDC(CDC* pDC)
{
    // Every context here is true colour, so any existing one (or none: the screen's) will do.
    if (m_kind != Kind::None || (pDC && pDC->m_kind == Kind::None))
        return false;
    m_kind = Kind::Memory;
    m_pBitmap = &m_bmpStock;
    m_bmpStock.m_pSelectedInto = this;
    CountGdiObject(+1);
    return true;
}

bool CDC::DeleteDC()
{
    if (m_kind != Kind::Memory)
        return false;
    // Without this the bitmap would keep pointing at an ended context, and no other could select
    // it.
    m_pBitmap->m_pSelectedInto = nullptr;
    m_pBitmap = nullptr;
    m_kind = Kind::None;
    CountGdiObject(-1);
    return true;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    if (m_kind != Kind::Memory || !pBitmap || (pBitmap->m_image.isNull() && pBitmap != &m_bmpStock)
        || (pBitmap->m_pSelectedInto && pBitmap->m_pSelectedInto != this))
        return nullptr;
    CBitmap* pOld = m_pBitmap;
    // Released before the new link is set, so that selecting the current bitmap again leaves it
    // linked.
    pOld->m_pSelectedInto = nullptr;
    m_pBitmap = pBitmap;
    pBitmap->m_pSelectedInto = this;
    return pOld;
}

void CDC::Deselect(CBitmap* pBitmap)
{
    // The stock bitmap is accepted without pixels, so the context still has a bitmap selected.
    if (m_pBitmap == pBitmap)
        SelectObject(&m_bmpStock);
}

bool CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    if (nWidth < 0 || nHeight < 0)
        return false;
    switch (dwRop) {
    case BLACKNESS:
        return FillBlack(QRect(x, y, nWidth, nHeight));
    case SRCINVERT:
        return pSrcDC && XorOntoWindow(QPoint(x, y), QRect(xSrc, ySrc, nWidth, nHeight), pSrcDC);
    default:
        return false;
    }
}

bool CDC::FillBlack(const QRect& rcDest)
{
    if (m_kind != Kind::Memory)
        return false;
    CBitmap& bitmap = *m_pBitmap;
    if (rcDest == bitmap.m_image.rect()) {
        bitmap.FillBlack();
        return true;
    }
    // Black within the rectangle only: the picture holds the pixels from here on.
    bitmap.KeepPixelsInPicture();
    QImage& image = bitmap.m_image;
    bitmap.m_pBits = nullptr; // filling may give the image pixels of its own
    // Clipping keeps the writes inside the image: in 100 x 100 pixels, 20 x 10 at (90, -5) fills
    // columns 90 to 99 of rows 0 to 4.
    const QRect rcFill = rcDest.intersected(image.rect());
    for (int y = rcFill.top(); y <= rcFill.bottom(); ++y) {
        QRgb* pLine = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(pLine + rcFill.left(), pLine + rcFill.left() + rcFill.width(), CBitmap::kBlack);
    }
    return true;
}

bool CDC::XorOntoWindow(const QPoint& ptDest, const QRect& rcSource, const CDC* pSrcDC) const
{
    // The cast gives null for a window already destroyed as well as for one without an overlay.
    auto* pOverlay = dynamic_cast<IXorOverlay*>(m_hWnd.data());
    if (m_kind != Kind::Window || !pOverlay || pSrcDC->m_kind != Kind::Memory)
        return false;
    if (rcSource.isEmpty())
        return true;
    CBitmap& bitmap = *pSrcDC->m_pBitmap;
    if (bitmap.m_image.isNull())
        return false;
    // The usual copy is the whole bitmap: where it is black but for its dots, the dots alone;
    // otherwise the picture as it is, without a copy.
    if (rcSource == bitmap.m_image.rect() && bitmap.m_bBlackButDots)
        pOverlay->XorDotsIntoOverlay(bitmap.m_vecDots, bitmap.m_image.size(), bitmap.GetDotsKey(), ptDest);
    else if (rcSource == bitmap.m_image.rect())
        pOverlay->XorIntoOverlay(bitmap.GetImage(), ptDest);
    else
        pOverlay->XorIntoOverlay(bitmap.GetImage().copy(rcSource), ptDest);
    return true;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor)
{
    if (m_kind != Kind::Memory)
        return CLR_INVALID;
    CBitmap& bitmap = *m_pBitmap;
    if (x < 0 || y < 0 || x >= bitmap.m_nWidth || y >= bitmap.m_nHeight)
        return CLR_INVALID;
    bitmap.SetPixel(x, y, ToRgb(crColor));
    // With the top byte cleared, a colour that was set can't equal CLR_INVALID.
    return crColor & 0x00FFFFFF;
}

} // namespace platform
