/*
 * Keeps picture and layer apart and combines them only when shown, so XORing an image in twice at
 * one place brings the picture back. A resize rescales the picture but blanks the layer. The free
 * functions work on colour bits alone.
 */
#include "tests/support/XorTestWindow.h"

#include <QPainter>

namespace {
// Masking spares the target's alpha byte, which 0xFF ^ 0xFF would turn to 0.
constexpr QRgb kColourBits = 0x00FFFFFF;
}

XorTestWindow::XorTestWindow(QWidget* pParent)
    : QWidget(pParent)
{
    ClearLayer();
}

void XorTestWindow::SetPicture(const QImage& picture)
{
    m_picture = picture.convertToFormat(QImage::Format_RGB32).scaled(size());
    update();
}

QImage XorTestWindow::GetShownPicture() const
{
    return XorImages(m_picture, m_layer);
}

void XorTestWindow::XorIntoOverlay(const QImage& image, const QPoint& at)
{
    ++m_nXorCalls;
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    // Clipping keeps both scan lines in bounds: an image at x = -3 starts at layer x 0, reading
    // source x 3.
    const QRect rcTarget = QRect(at, source.size()).intersected(m_layer.rect());
    for (int y = rcTarget.top(); y <= rcTarget.bottom(); ++y) {
        auto* pLayer = reinterpret_cast<QRgb*>(m_layer.scanLine(y));
        const auto* pSource = reinterpret_cast<const QRgb*>(source.constScanLine(y - at.y()));
        for (int x = rcTarget.left(); x <= rcTarget.right(); ++x)
            pLayer[x] ^= pSource[x - at.x()] & kColourBits;
    }
    update();
}

void XorTestWindow::ClearOverlay()
{
    // GetXorCopies subtracts this, counting on one XorIntoOverlay call per clear.
    ++m_nClears;
    IXorOverlay::ClearOverlay();
}

void XorTestWindow::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    if (!m_picture.isNull())
        m_picture = m_picture.scaled(size());
    // Comes before the callback, so that what the owner draws there lands in a layer of the new
    // size.
    ClearLayer();
    if (m_onDrawnAnew)
        m_onDrawnAnew();
}

void XorTestWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, GetShownPicture());
}

void XorTestWindow::ClearLayer()
{
    // A new QImage is uninitialised; black colour bits leave the picture unchanged, as x ^ 0 = x.
    m_layer = QImage(size(), QImage::Format_RGB32);
    m_layer.fill(0xFF000000);
}

QImage XorImages(const QImage& a, const QImage& b)
{
    QImage result = a.convertToFormat(QImage::Format_RGB32);
    const QImage other = b.convertToFormat(QImage::Format_RGB32);
    if (result.size() != other.size())
        return {};
    for (int y = 0; y < result.height(); ++y) {
        auto* pLine = reinterpret_cast<QRgb*>(result.scanLine(y));
        const auto* pOther = reinterpret_cast<const QRgb*>(other.constScanLine(y));
        for (int x = 0; x < result.width(); ++x)
            pLine[x] ^= pOther[x] & kColourBits;
    }
    return result;
}

bool SameColours(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    // Equal colours XOR to 0, so one non-zero pixel settles it; two null images count as the same.
    const QImage difference = XorImages(a, b);
    for (int y = 0; y < difference.height(); ++y)
        for (int x = 0; x < difference.width(); ++x)
            if ((difference.pixel(x, y) & kColourBits) != 0)
                return false;
    return true;
}
