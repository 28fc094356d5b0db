#pragma once
// CBitmap: an off-screen picture in the device contexts' pixel format, drawn
// on through a memory device context it is selected into. Once filled black as
// a whole, it keeps the pixels set since as a list of dots and draws them into
// its picture only when the picture is asked for: filling it black again,
// setting a pixel and copying it by XOR then cost its dots, not its size.
#include "platform/win/XorOverlay.h"

#include <QImage>

#include <vector>

namespace platform {

class CDC;

class CBitmap {
public:
    CBitmap() = default;
    ~CBitmap();
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // nWidth x nHeight pixels in the format of pDC; the pixels are undefined until drawn.
    // Fails for an empty size, a missing context or a bitmap that exists already.
    bool CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    // Frees the pixels; refused while the bitmap is selected into a context.
    bool DeleteObject();

    // The pixels: true colour, 0xffrrggbb; only the colour bits take part in raster operations.
    const QImage& GetImage() const;

private:
    friend class CDC;

    static constexpr QRgb kBlack = 0xFF000000; // true colour with no colour bits set

    // Inline: a frame sets thousands.
    void SetPixel(int x, int y, QRgb rgb)
    {
        if (m_bBlackButDots) {
            m_vecDots.push_back({x, y, rgb});
            m_bDotsDrawn = false;
            m_nDotsKey = 0;
        } else {
            Bits()[y * m_nStride + x] = rgb;
        }
    }
    // All of it black: no dots.
    void FillBlack();
    // The picture with the dots drawn in, and from here on the picture alone holds the pixels.
    void KeepPixelsInPicture();
    // Names the dots as they stand, for whoever is handed them and is handed them again.
    quint64 GetDotsKey();
    // The dots drawn into the picture, if they are not there yet.
    void DrawDots() const;
    // The pixels to write in the picture, taken once for the many single-pixel writes of a frame, and
    // taken anew (with a copy of its own, should the image be shared) after the image was handed out.
    QRgb* Bits() const;

    mutable QImage m_image;
    bool m_bBlackButDots = false;     // black but for m_vecDots; false while the picture holds the pixels
    std::vector<PixelDot> m_vecDots;  // in the order set: a later dot on a pixel wins
    mutable bool m_bDotsDrawn = false; // m_image shows the dots
    quint64 m_nDotsKey = 0;           // 0 until the dots are handed out, and after they changed
    int m_nWidth = 0;
    int m_nHeight = 0;
    qsizetype m_nStride = 0; // pixels per line
    mutable QRgb* m_pBits = nullptr;
    CDC* m_pSelectedInto = nullptr;
};

} // namespace platform
