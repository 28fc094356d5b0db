#include "platform/win/Bitmap.h"

#include "platform/win/DC.h"
#include "platform/win/GdiObjects.h"

#include <utility>

namespace platform {

namespace {
// The pixels of the bitmap deleted last while it was black but for its marks. The next bitmap of its
// size takes them over, so that a frame drawn anew each time (the noise) costs its dots, not a whole
// picture filled black. Bitmaps are drawn on the user-interface thread only.
struct SparePixels {
    QImage image;
    CPixelMarks marks;
};

SparePixels& Spare()
{
    static SparePixels spare;
    return spare;
}
} // namespace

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
    SparePixels& spare = Spare();
    if (spare.image.size() == QSize(nWidth, nHeight)) {
        m_image = std::exchange(spare.image, QImage());
        m_marks = std::exchange(spare.marks, CPixelMarks());
        m_bBlackButMarks = true;
    } else {
        m_image = QImage(nWidth, nHeight, QImage::Format_RGB32);
        if (m_image.isNull())
            return false;
        m_marks = CPixelMarks(nWidth, nHeight);
        m_bBlackButMarks = false;
    }
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nStride = m_image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    CountGdiObject(+1);
    return true;
}

bool CBitmap::DeleteObject()
{
    if (m_image.isNull() || m_pSelectedInto)
        return false;
    if (m_bBlackButMarks) {
        SparePixels& spare = Spare();
        spare.image = std::exchange(m_image, QImage());
        spare.marks = std::exchange(m_marks, CPixelMarks());
    } else {
        m_image = QImage();
        m_marks = CPixelMarks();
    }
    m_bBlackButMarks = false;
    m_nWidth = m_nHeight = 0;
    m_nStride = 0;
    m_pBits = nullptr;
    CountGdiObject(-1);
    return true;
}

void CBitmap::FillBlack()
{
    if (m_bBlackButMarks) {
        QRgb* pBits = Bits();
        for (int y = 0; y < m_nHeight; ++y) {
            QRgb* pLine = pBits + y * m_nStride;
            m_marks.ForEachInRow(y, [pLine](int x) { pLine[x] = kBlack; });
        }
    } else {
        m_pBits = nullptr; // filling may give the image pixels of its own
        m_image.fill(kBlack);
    }
    m_marks.Clear();
    m_bBlackButMarks = true;
}

QRgb* CBitmap::Bits()
{
    if (!m_pBits)
        m_pBits = reinterpret_cast<QRgb*>(m_image.bits());
    return m_pBits;
}

} // namespace platform
