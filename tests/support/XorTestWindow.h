#pragma once
// A window with an overlay layer as the video window has one: it shows a
// picture of its own XOR the layer, and clears the layer whenever it is laid
// out anew (resized), telling its owner so.
#include "platform/win/XorOverlay.h"

#include <QImage>
#include <QWidget>

#include <functional>

class XorTestWindow : public QWidget, public platform::IXorOverlay {
public:
    explicit XorTestWindow(QWidget* pParent = nullptr);

    // The picture below the layer (the video frame); scaled to the window's size.
    void SetPicture(const QImage& picture);
    const QImage& GetPicture() const { return m_picture; }
    // The picture XOR the layer, as the window shows it.
    QImage GetShownPicture() const;
    // Called whenever the layer was cleared because the window was drawn anew.
    void SetOnDrawnAnew(std::function<void()> onDrawnAnew) { m_onDrawnAnew = std::move(onDrawnAnew); }

    void XorIntoOverlay(const QImage& image, const QPoint& at) override;
    const QImage& GetOverlay() const override { return m_layer; }
    // Counted, then done as every window does it.
    void ClearOverlay() override;
    // The XOR copies made onto the window, not counting those that cleared its layer.
    int GetXorCopies() const { return m_nXorCalls - m_nClears; }

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    void ClearLayer();

    QImage m_picture;
    QImage m_layer;
    std::function<void()> m_onDrawnAnew;
    int m_nXorCalls = 0;
    int m_nClears = 0;
};

// Combines the colour bits of two true-colour images of one size by XOR.
QImage XorImages(const QImage& a, const QImage& b);
// Whether two images of one size show the same colours, whatever their alpha bits.
bool SameColours(const QImage& a, const QImage& b);
