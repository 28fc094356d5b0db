#pragma once
// The player's video window (class "WMPVideoWindow"): shows the current video
// picture, which the frame relay's thread has already scaled to the window's
// size, combined by XOR with an overlay layer as large as the client area.
// The two are combined only as they are painted, straight into the window's
// backing store. The dots of a noise frame are kept apart from the layer's
// pixels and XOR-ed as the paint writes; copied in again, they go, with none
// of the layer's pixels touched. Drawing anew from scratch (shown, resized,
// new media) clears the layer and says so. While frames come, a change of the
// layer is shown with the next frame, in the same paint, rather than in a
// paint of its own; but never left unseen: a further change paints it first.
#include "platform/win/PixelMarks.h"
#include "platform/win/XorOverlay.h"

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QImage>
#include <QRegion>
#include <QWidget>

#include <vector>

namespace platform {

class CVideoWindow : public QWidget, public IXorOverlay {
    Q_OBJECT
public:
    explicit CVideoWindow(QWidget* pParent);

    // The next picture (RGB32, scaled to what was then the window's size); it is never changed here.
    // Returns the picture shown before, for the relay's thread to draw the one after into.
    QImage SetPicture(const QImage& picture);
    // New media: no picture until its first frame, and a clear layer.
    void Clear();

    // The current frame as the window shows it, before the layer is combined with it.
    const QImage& GetPicture() const { return m_imgPicture; }

    void XorIntoOverlay(const QImage& image, const QPoint& at) override;
    // Holds the dots apart from the layer until the same dots are copied again (taking the frame
    // away) or others are; the paint XORs them where it writes: the cost of a noise frame is its dots.
    void XorDotsIntoOverlay(std::span<const PixelDot> dots, const QSize& size, quint64 nKey,
                            const QPoint& at) override;
    const QImage& GetOverlay() const override;
    void ClearOverlay() override;

signals:
    // The window was drawn anew from scratch and its layer cleared.
    void DrawnAnew();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;

private:
    void HoldDots(std::span<const PixelDot> dots, const QSize& size, quint64 nKey, const QPoint& at,
                  const QRect& target);
    void FoldHeldDots() const;
    void DropHeldDots() const;
    void XorHeldDots(QImage& target, QPoint offset, const QRect& rect) const;
    void PaintLayerNotShown();
    void LayerChanged(const QRect& rect);
    void OnLayerLeft();
    void Restart();
    void UpdateAll();
    void FitPicture();
    void Compose(QImage& target, QPoint offset, const QRect& rect) const;

    QImage m_imgPicture; // the current frame as large as the client area
    // XOR-ed over the picture, same size; with the held dots, the layer. Whoever reads the layer gets
    // the dots folded in.
    mutable QImage m_imgOverlay;

    // The dots copied in last, in the layer's coordinates, each pixel once; the key, size and place
    // they came with.
    mutable std::vector<PixelDot> m_vecHeldDots;
    mutable bool m_bHeld = false;
    quint64 m_nHeldKey = 0;
    QSize m_sizeHeld;
    QPoint m_ptHeldAt;
    CPixelMarks m_marksSeen; // the pixels met while the dots are taken, cleared after

    // Changes of the layer not yet painted: while frames come they wait for the next frame, at most
    // until the timer; a further change of the layer paints them first.
    QRegion m_rgnLayerChanged;
    bool m_bLayerLeft = false;     // the handler that changed the layer last has returned
    bool m_bLeavingPosted = false; // the call that says so is on its way
    QBasicTimer m_timerLayerChanged;
    QElapsedTimer m_clockLastPicture; // invalid before the first picture
    bool m_bFramesCome = false;
};

} // namespace platform
