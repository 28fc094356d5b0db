#pragma once
// The application's style with the marks a dark or high-contrast scheme loses: the style outlines an
// edit field and a slider's handle in a shade of the window colour itself, which is black on black
// in a white-on-black scheme, so there they get an outline between the window and the text colour;
// and the selected tab, which the style sets apart by 2 pixels of height only, is underlined in the
// highlight colour in every scheme, as desktops do.
#include <QProxyStyle>

namespace platform {

class CContrastStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Draws pWidget with the one shared instance, which follows the application's style.
    static void Apply(QWidget* pWidget);
    // The outline in a dark scheme: between the window and the text colour, apart from both.
    static QColor OutlineColour(const QPalette& palette);
    // The selected tab's mark: the highlight colour, or the text colour where that is too close to the window.
    static QColor MarkColour(const QPalette& palette);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* pOption, QPainter* pPainter,
                       const QWidget* pWidget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* pOption, QPainter* pPainter,
                            const QWidget* pWidget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* pOption, QPainter* pPainter,
                     const QWidget* pWidget = nullptr) const override;

private:
    CContrastStyle() = default;
};

} // namespace platform
