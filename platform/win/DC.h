#pragma once
// CDC: a device context. A window's context (CWnd::GetDC) draws on the window
// only through its overlay layer (IXorOverlay); a memory context, created
// compatible with another, draws into the bitmap selected into it.
#include "platform/base/Types.h"
#include "platform/win/Bitmap.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>

namespace platform {

using COLORREF = std::uint32_t; // 0x00bbggrr
using DWORD = std::uint32_t;

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Raster operations of BitBlt.
constexpr DWORD BLACKNESS = 0x00000042; // destination = 0
constexpr DWORD SRCINVERT = 0x00660046; // destination = destination XOR source

class CDC {
public:
    CDC() = default;
    ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // The context of the window's client area; CWnd::GetDC uses it.
    bool AttachWindow(QWidget* hWnd);
    // A memory context for bitmaps compatible with pDC, with a stock bitmap of no pixels selected.
    bool CreateCompatibleDC(CDC* pDC);
    // Ends a memory context; a bitmap still selected is left to its owner.
    bool DeleteDC();

    // Selects the bitmap into this memory context; returns the one selected before, or nullptr
    // (nothing changed) for a window context, a bitmap without pixels or one selected elsewhere.
    CBitmap* SelectObject(CBitmap* pBitmap);

    // BLACKNESS clears nWidth x nHeight at (x, y) of the selected bitmap. SRCINVERT copies that
    // much from (xSrc, ySrc) of the memory context pSrcDC: into the layer of a window that has one.
    // Anything else is refused (false) and draws nothing; an empty size draws nothing and succeeds.
    bool BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    // Sets one pixel of the selected bitmap; returns the colour set, or CLR_INVALID outside it.
    COLORREF SetPixel(int x, int y, COLORREF crColor);

private:
    friend class CBitmap;
    enum class Kind { None, Window, Memory };

    void Deselect(CBitmap* pBitmap);
    bool FillBlack(const QRect& rcDest);
    bool XorOntoWindow(const QPoint& ptDest, const QRect& rcSource, const CDC* pSrcDC) const;

    Kind m_kind = Kind::None;
    QPointer<QWidget> m_hWnd;   // a window context's window
    CBitmap m_bmpStock;         // what a new memory context has selected
    CBitmap* m_pBitmap = nullptr; // a memory context's selected bitmap
};

} // namespace platform
