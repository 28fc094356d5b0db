#pragma once
// The player's video window (class "WMPVideoWindow"): shows the current video
// frame, stretched to the window or at its own size, combined by XOR with an
// overlay layer as large as the client area. Drawing anew from scratch (shown,
// resized, new media) clears the layer and says so.
#include "platform/win/XorOverlay.h"

#include <QImage>
#include <QWidget>

class QVideoFrame;

namespace platform {

class CVideoWindow : public QWidget, public IXorOverlay {
    Q_OBJECT
public:
    explicit CVideoWindow(bool bStretchToFit, QWidget* pParent);

    // The next decoded frame; the frame itself is never changed.
    void SetFrame(const QVideoFrame& frame);
    // New media: no picture until its first frame, and a clear layer.
    void Clear();

    // The current frame as the window shows it, before the layer is combined with it.
    const QImage& GetPicture() const { return m_imgPicture; }

    void XorIntoOverlay(const QImage& image, const QPoint& at) override;
    const QImage& GetOverlay() const override { return m_imgOverlay; }

signals:
    // The window was drawn anew from scratch and its layer cleared.
    void DrawnAnew();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;

private:
    void Restart();
    void FitPicture();
    void Compose(const QRect& rect);

    const bool m_bStretchToFit;
    QImage m_imgFrame;   // the decoded frame at its own size
    QImage m_imgPicture; // the frame fitted to the client area
    QImage m_imgOverlay; // XOR-ed over the picture, same size
    QImage m_imgShown;   // picture XOR layer, what paintEvent copies
};

} // namespace platform
