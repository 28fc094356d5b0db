#pragma once
// A window whose shown picture is its own content combined by XOR with an
// overlay layer. A SRCINVERT copy onto such a window XORs into the layer, so
// copying the same image twice restores the picture, and the content below is
// never changed.
class QImage;
class QPoint;

namespace platform {

class IXorOverlay {
public:
    virtual ~IXorOverlay() = default;

    // XORs the image into the layer with its top left corner at the point; the window is updated.
    virtual void XorIntoOverlay(const QImage& image, const QPoint& at) = 0;
    // The layer as it stands, as large as the window's client area.
    virtual const QImage& GetOverlay() const = 0;
};

} // namespace platform
