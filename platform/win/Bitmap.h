#pragma once
// CBitmap: an off-screen picture in the device contexts' pixel format, drawn
// on through a memory device context it is selected into.
#include <QImage>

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
    const QImage& GetImage() const { return m_image; }

private:
    friend class CDC;

    QImage m_image;
    CDC* m_pSelectedInto = nullptr;
};

} // namespace platform
