#pragma once
// CBitmap: an off-screen picture in the device contexts' pixel format, drawn
// on through a memory device context it is selected into. Once filled black as
// a whole, it remembers which pixels were set since, so that filling it black
// again and copying it by XOR cost those pixels rather than all of them.
#include "platform/win/PixelMarks.h"

#include <QImage>

namespace platform {

class CDC;

class CBitmap {
public:
    CBitmap() = default;
    ~CBitmap();
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // nWidth x nHeight pixels in the format of pDC; the pixels are undefined until drawn. They may be
    // those of the bitmap of that size deleted last.
    // Fails for an empty size, a missing context or a bitmap that exists already.
    bool CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    // Frees the pixels; refused while the bitmap is selected into a context.
    bool DeleteObject();

    // The pixels: true colour, 0xffrrggbb; only the colour bits take part in raster operations.
    const QImage& GetImage() const
    {
        m_pBits = nullptr; // whoever shares the image now keeps it as it is
        return m_image;
    }

private:
    friend class CDC;

    static constexpr QRgb kBlack = 0xFF000000; // true colour with no colour bits set

    // The pixels to write, taken once for the many single-pixel writes of a frame, and taken anew
    // (with a copy of its own, should the image be shared) after the image was handed out.
    QRgb* Bits();
    // All of it black; where it is black but for its marks, only the marked pixels are written.
    void FillBlack();

    QImage m_image;
    CPixelMarks m_marks;           // the pixels set since the last fill of all of it with black
    bool m_bBlackButMarks = false; // black wherever there is no mark; false while the pixels are undefined
    int m_nWidth = 0;
    int m_nHeight = 0;
    qsizetype m_nStride = 0; // pixels per line
    mutable QRgb* m_pBits = nullptr;
    CDC* m_pSelectedInto = nullptr;
};

} // namespace platform
