#include "platform/player/VideoWindow.h"

#include "platform/win/WindowClass.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>
#include <utility>

namespace platform {

namespace {
// The layer's colour bits; the alpha byte of an RGB32 pixel is not part of the picture.
constexpr quint32 kColourBits = 0x00FFFFFF;

// The lines below run in blocks of a fixed count with restricted pointers, so that the compiler turns
// each block into vector instructions also where it vectorises no loop of unknown length.
constexpr int kBlock = 8;

// Frames count as coming while the last two came at most this far apart and the last is no older (a
// clip of 4 frames a second and more; a still is no such clip).
constexpr qint64 kFramesComeMs = 250;
// A change of the layer waits no longer than this for a frame: a frame at 25 a second with room to
// spare, and less than the noise's 50 ms, so that each noise frame is shown before the next is drawn.
constexpr int kLayerWaitsMs = 45;

void XorLine(quint32* __restrict pTarget, const quint32* __restrict pSource, int nPixels)
{
    int x = 0;
    for (; x + kBlock <= nPixels; x += kBlock)
        for (int i = 0; i < kBlock; ++i)
            pTarget[x + i] ^= pSource[x + i] & kColourBits;
    for (; x < nPixels; ++x)
        pTarget[x] ^= pSource[x] & kColourBits;
}

void CombineLine(quint32* __restrict pTarget, const quint32* __restrict pPicture, const quint32* __restrict pLayer,
                 int nPixels)
{
    int x = 0;
    for (; x + kBlock <= nPixels; x += kBlock)
        for (int i = 0; i < kBlock; ++i)
            pTarget[x + i] = pPicture[x + i] ^ (pLayer[x + i] & kColourBits);
    for (; x < nPixels; ++x)
        pTarget[x] = pPicture[x] ^ (pLayer[x] & kColourBits);
}

// The backing store as an image of RGB32 pixels, when the painter draws into one pixel for pixel.
QImage* StoreOf(QPainter& painter)
{
    QPaintDevice* pDevice = painter.isActive() ? painter.paintEngine()->paintDevice() : nullptr;
    if (!pDevice || pDevice->devType() != QInternal::Image)
        return nullptr;
    auto* pImage = static_cast<QImage*>(pDevice);
    const QTransform transform = painter.deviceTransform();
    const bool bWholePixels = transform.type() <= QTransform::TxTranslate
        && transform.dx() == std::floor(transform.dx()) && transform.dy() == std::floor(transform.dy());
    switch (pImage->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: // the pixels are opaque: the same bytes
        return bWholePixels && pImage->devicePixelRatio() == 1.0 ? pImage : nullptr;
    default:
        return nullptr;
    }
}
} // namespace

CVideoWindow::CVideoWindow(QWidget* pParent)
    : QWidget(pParent)
{
    SetClassName(this, "WMPVideoWindow");
    // Every pixel is painted from the picture and the layer; the system need not clear anything first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Restart();
}

QImage CVideoWindow::SetPicture(const QImage& picture)
{
    QImage previous = std::exchange(m_imgPicture, picture);
    FitPicture(); // the window may have been resized since the picture was scaled
    m_bFramesCome = m_clockLastPicture.isValid() && m_clockLastPicture.elapsed() <= kFramesComeMs;
    m_clockLastPicture.start();
    UpdateAll(); // with any change of the layer that waited for it
    return previous;
}

void CVideoWindow::Clear()
{
    m_imgPicture = QImage();
    m_clockLastPicture.invalidate();
    m_bFramesCome = false;
    Restart();
}

void CVideoWindow::XorIntoOverlay(const QImage& image, const QPoint& at)
{
    const QImage source = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    const QRect target = QRect(at, source.size()) & m_imgOverlay.rect();
    PaintLayerNotShown();
    for (int y = target.top(); y <= target.bottom(); ++y)
        XorLine(reinterpret_cast<quint32*>(m_imgOverlay.scanLine(y)) + target.left(),
                reinterpret_cast<const quint32*>(source.constScanLine(y - at.y())) + (target.left() - at.x()),
                target.width());
    LayerChanged(target);
}

void CVideoWindow::XorDotsIntoOverlay(std::span<const PixelDot> dots, const QSize& size, quint64 nKey,
                                      const QPoint& at)
{
    const QRect target = QRect(at, size) & m_imgOverlay.rect();
    PaintLayerNotShown();
    if (m_bHeld && nKey == m_nHeldKey && size == m_sizeHeld && at == m_ptHeldAt) {
        // The same dots XOR-ed twice change nothing: the frame drawn last is taken away.
        DropHeldDots();
    } else {
        FoldHeldDots();
        HoldDots(dots, size, nKey, at, target);
    }
    LayerChanged(target);
}

void CVideoWindow::ClearOverlay()
{
    PaintLayerNotShown();
    DropHeldDots();
    m_imgOverlay.fill(Qt::black);
    LayerChanged(m_imgOverlay.rect());
}

const QImage& CVideoWindow::GetOverlay() const
{
    FoldHeldDots();
    return m_imgOverlay;
}

void CVideoWindow::HoldDots(std::span<const PixelDot> dots, const QSize& size, quint64 nKey, const QPoint& at,
                            const QRect& target)
{
    // Each pixel once, with the colour of its last dot: from the last dot back, the first visit counts.
    if (m_marksSeen.GetWidth() != size.width() || m_marksSeen.GetHeight() != size.height())
        m_marksSeen = CPixelMarks(size.width(), size.height());
    m_vecHeldDots.clear();
    for (auto it = dots.rbegin(); it != dots.rend(); ++it) {
        if (!m_marksSeen.Mark(it->x, it->y))
            continue;
        const int x = it->x + at.x();
        const int y = it->y + at.y();
        if (x >= target.left() && x <= target.right() && y >= target.top() && y <= target.bottom())
            m_vecHeldDots.push_back({x, y, it->rgb & kColourBits});
    }
    m_marksSeen.Clear();
    m_nHeldKey = nKey;
    m_sizeHeld = size;
    m_ptHeldAt = at;
    m_bHeld = true;
}

void CVideoWindow::FoldHeldDots() const
{
    if (!m_bHeld)
        return;
    XorHeldDots(m_imgOverlay, QPoint(0, 0), m_imgOverlay.rect());
    DropHeldDots();
}

void CVideoWindow::DropHeldDots() const
{
    m_vecHeldDots.clear();
    m_bHeld = false;
}

// XORs the held dots within rect (the window's coordinates) into target, offset by offset.
void CVideoWindow::XorHeldDots(QImage& target, QPoint offset, const QRect& rect) const
{
    uchar* pBits = target.bits();
    const qsizetype nBytesPerLine = target.bytesPerLine();
    for (const PixelDot& dot : m_vecHeldDots) {
        if (dot.x >= rect.left() && dot.x <= rect.right() && dot.y >= rect.top() && dot.y <= rect.bottom())
            reinterpret_cast<quint32*>(pBits + (dot.y + offset.y()) * nBytesPerLine)[dot.x + offset.x()] ^= dot.rgb;
    }
}

void CVideoWindow::PaintLayerNotShown()
{
    // Each state in which a handler left the layer reaches the screen: one that still waits for its
    // frame, or for a paint already asked for, is painted now, before the layer changes again (a tick
    // catching up on a late one). Changes within one handler (a noise frame taken away and the next
    // one drawn) are seen together.
    if (!m_bLayerLeft || m_rgnLayerChanged.isEmpty())
        return;
    m_timerLayerChanged.stop();
    repaint(std::exchange(m_rgnLayerChanged, QRegion()));
}

void CVideoWindow::LayerChanged(const QRect& rect)
{
    m_rgnLayerChanged += rect;
    m_bLayerLeft = false;
    if (!m_bLeavingPosted) {
        m_bLeavingPosted = true;
        QMetaObject::invokeMethod(this, &CVideoWindow::OnLayerLeft, Qt::QueuedConnection);
    }
    // Each paint costs a round trip to the window system whatever its size; while frames come, the
    // next one's paint takes the layer along.
    if (m_bFramesCome && m_clockLastPicture.elapsed() <= kFramesComeMs) {
        if (!m_timerLayerChanged.isActive())
            m_timerLayerChanged.start(kLayerWaitsMs, Qt::PreciseTimer, this);
    } else {
        update(rect);
    }
}

void CVideoWindow::OnLayerLeft()
{
    m_bLeavingPosted = false;
    m_bLayerLeft = true;
}

void CVideoWindow::paintEvent(QPaintEvent* pEvent)
{
    m_rgnLayerChanged -= pEvent->region();
    QPainter painter(this);
    if (QImage* pStore = StoreOf(painter)) {
        // One pass: what the window shows is written where it is shown, with no image between.
        const QPoint offset(qRound(painter.deviceTransform().dx()), qRound(painter.deviceTransform().dy()));
        for (const QRect& rect : pEvent->region())
            Compose(*pStore, offset, rect);
        return;
    }
    // Any other device (a grab, a scaled screen): combined apart, then drawn.
    for (const QRect& rect : pEvent->region()) {
        QImage part(rect.size(), QImage::Format_RGB32);
        Compose(part, -rect.topLeft(), rect);
        painter.drawImage(rect.topLeft(), part);
    }
}

void CVideoWindow::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    Restart();
}

void CVideoWindow::showEvent(QShowEvent* pEvent)
{
    QWidget::showEvent(pEvent);
    Restart();
}

void CVideoWindow::timerEvent(QTimerEvent* pEvent)
{
    if (pEvent->timerId() != m_timerLayerChanged.timerId()) {
        QWidget::timerEvent(pEvent);
        return;
    }
    // No frame came in time (the clip ended, a still): the layer's change is shown alone.
    m_timerLayerChanged.stop();
    update(m_rgnLayerChanged);
}

void CVideoWindow::Restart()
{
    DropHeldDots();
    m_imgOverlay = QImage(size(), QImage::Format_RGB32);
    m_imgOverlay.fill(Qt::black);
    m_rgnLayerChanged = QRegion(); // a clear layer has nothing that must be seen
    FitPicture();
    UpdateAll();
    emit DrawnAnew();
}

void CVideoWindow::UpdateAll()
{
    // The layer's change waits for this paint now, no longer for the timer.
    m_timerLayerChanged.stop();
    update();
}

void CVideoWindow::FitPicture()
{
    if (m_imgPicture.size() == size())
        return;
    // Until the next frame arrives at the new size, the last one stretched; black before the first.
    if (!m_imgPicture.isNull()) {
        m_imgPicture = m_imgPicture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        m_imgPicture = QImage(size(), QImage::Format_RGB32);
        m_imgPicture.fill(Qt::black);
    }
}

// Writes the picture XOR the layer within rect (the window's coordinates) into target, offset by offset.
void CVideoWindow::Compose(QImage& target, QPoint offset, const QRect& rect) const
{
    const QRect area = rect & m_imgPicture.rect() & m_imgOverlay.rect() & target.rect().translated(-offset);
    for (int y = area.top(); y <= area.bottom(); ++y)
        CombineLine(reinterpret_cast<quint32*>(target.scanLine(y + offset.y())) + area.left() + offset.x(),
                    reinterpret_cast<const quint32*>(m_imgPicture.constScanLine(y)) + area.left(),
                    reinterpret_cast<const quint32*>(m_imgOverlay.constScanLine(y)) + area.left(), area.width());
    if (m_bHeld)
        XorHeldDots(target, offset, area);
}

} // namespace platform
