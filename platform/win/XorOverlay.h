#pragma once
// A window whose shown picture is its own content combined by XOR with an
// overlay layer. A SRCINVERT copy onto such a window XORs into the layer, so
// copying the same image twice restores the picture, and the content below is
// never changed.
class QImage;
class QPoint;
class QWidget;

namespace platform {

class CPixelMarks;

class IXorOverlay {
public:
    virtual ~IXorOverlay() = default;

    // XORs the image into the layer with its top left corner at the point; the window is updated.
    virtual void XorIntoOverlay(const QImage& image, const QPoint& at) = 0;
    // The same for an image that is black wherever marks has no mark: only the marked pixels can
    // change the layer. By default the whole image is XOR-ed.
    virtual void XorMarkedIntoOverlay(const QImage& image, const CPixelMarks& marks, const QPoint& at);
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
