#pragma once
// A window whose shown picture is its own content combined by XOR with an
// overlay layer. A SRCINVERT copy onto such a window XORs into the layer, so
// copying the same image twice restores the picture, and the content below is
// never changed.
#include <QRgb>

#include <span>

class QImage;
class QPoint;
class QSize;
class QWidget;

namespace platform {

// One pixel of a picture that is black but for such dots.
struct PixelDot {
    int x;
    int y;
    QRgb rgb;
};

class IXorOverlay {
public:
    virtual ~IXorOverlay() = default;

    // XORs the image into the layer with its top left corner at the point; the window is updated.
    virtual void XorIntoOverlay(const QImage& image, const QPoint& at) = 0;
    // The same for a picture of the size that is black but for the dots (a later dot on a pixel wins):
    // only they can change the layer. The key names the dots as they are: the same key, the same dots.
    // By default the picture is drawn and XOR-ed whole.
    virtual void XorDotsIntoOverlay(std::span<const PixelDot> dots, const QSize& size, quint64 nKey,
                                    const QPoint& at);
    // The layer as it stands, as large as the window's client area.
    virtual const QImage& GetOverlay() const = 0;
    // Empties the layer, as drawing the window anew does, but without telling anyone: for the one
    // who draws on the layer and knows its old content is to go. By default the layer is XOR-ed
    // with a copy of itself.
    virtual void ClearOverlay();
};

// Empties the layer of a window that has one, as IXorOverlay::ClearOverlay; false for any other window.
bool ClearOverlay(QWidget* hWnd);

} // namespace platform
