#include "platform/win/Bitmap.h"

#include "platform/win/DC.h"
#include "platform/win/GdiObjects.h"

#include <utility>

namespace platform {

namespace {
// Bitmaps are drawn on the user-interface thread only.
// Each handing out of changed dots gets a key of its own.
quint64 g_nLastDotsKey = 0;
// The room for dots of the bitmap deleted last: the next frame's dots go there without growing a
// list of their own, dot by dot, each time.
std::vector<PixelDot> g_vecSpareDots;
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
    if (m_image.isNull() || m_pSelectedInto)
        return false;
    m_image = QImage();
    m_bBlackButDots = false;
    m_vecDots.clear();
    if (m_vecDots.capacity() > g_vecSpareDots.capacity())
        std::swap(m_vecDots, g_vecSpareDots);
    m_vecDots = {};
    m_bDotsDrawn = false;
    m_nDotsKey = 0;
    m_nWidth = m_nHeight = 0;
    m_nStride = 0;
    m_pBits = nullptr;
    CountGdiObject(-1);
    return true;
}

const QImage& CBitmap::GetImage() const
{
    DrawDots();
    m_pBits = nullptr; // whoever shares the image now keeps it as it is
    return m_image;
}

void CBitmap::FillBlack()
{
    if (m_vecDots.capacity() < g_vecSpareDots.capacity())
        std::swap(m_vecDots, g_vecSpareDots);
    m_bBlackButDots = true;
    m_vecDots.clear();
    m_bDotsDrawn = false;
    m_nDotsKey = 0;
}

void CBitmap::KeepPixelsInPicture()
{
    DrawDots();
    m_bBlackButDots = false;
    m_vecDots.clear();
    m_nDotsKey = 0;
}

quint64 CBitmap::GetDotsKey()
{
    if (m_nDotsKey == 0)
        m_nDotsKey = ++g_nLastDotsKey;
    return m_nDotsKey;
}

void CBitmap::DrawDots() const
{
    if (!m_bBlackButDots || m_bDotsDrawn)
        return;
    m_pBits = nullptr; // filling may give the image pixels of its own
    m_image.fill(kBlack);
    QRgb* pBits = Bits();
    for (const PixelDot& dot : m_vecDots)
        pBits[dot.y * m_nStride + dot.x] = dot.rgb;
    m_bDotsDrawn = true;
}

QRgb* CBitmap::Bits() const
{
    if (!m_pBits)
        m_pBits = reinterpret_cast<QRgb*>(m_image.bits());
    return m_pBits;
}

} // namespace platform
