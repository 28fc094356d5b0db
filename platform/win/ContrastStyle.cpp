#include "platform/win/ContrastStyle.h"

#include "platform/win/ControlLooks.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

namespace platform {

namespace {

constexpr int kApart = 48;    // lightness steps between a mark and what it stands on
constexpr int kMarkWidth = 3; // pixels of the selected tab's underline

// A window the style's own shades of it cannot outline.
bool IsDark(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

void Outline(QPainter* pPainter, const QRect& rc, const QColor& colour)
{
    pPainter->save();
    pPainter->setRenderHint(QPainter::Antialiasing, false);
    pPainter->setPen(colour);
    pPainter->setBrush(Qt::NoBrush);
    pPainter->drawRect(rc.adjusted(0, 0, -1, -1));
    pPainter->restore();
}

} // namespace

void CContrastStyle::Apply(QWidget* pWidget)
{
    // Without a style of its own, the proxy draws with the application's, whichever that is.
    static CContrastStyle* const pStyle = [] {
        auto* p = new CContrastStyle;
        p->setParent(qApp);
        return p;
    }();
    pWidget->setStyle(pStyle);
}

QColor CContrastStyle::OutlineColour(const QPalette& palette)
{
    // Three fifths of the way from the window to the text colour.
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    const auto mix = [](int a, int b) { return a + (b - a) * 3 / 5; };
    return QColor(mix(window.red(), text.red()), mix(window.green(), text.green()), mix(window.blue(), text.blue()));
}

QColor CContrastStyle::MarkColour(const QPalette& palette)
{
    const QColor highlight = palette.color(QPalette::Highlight);
    const QColor window = palette.color(QPalette::Window);
    return LightnessDistance(highlight, window) >= kApart ? highlight : palette.color(QPalette::WindowText);
}

void CContrastStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* pOption, QPainter* pPainter,
                                   const QWidget* pWidget) const
{
    QProxyStyle::drawPrimitive(element, pOption, pPainter, pWidget);
    // A field with a frame; a focused one shows the style's own focus frame.
    if (element != PE_PanelLineEdit || !IsDark(pOption->palette) || (pOption->state & State_HasFocus))
        return;
    if (const auto* pFrame = qstyleoption_cast<const QStyleOptionFrame*>(pOption); pFrame && pFrame->lineWidth > 0)
        Outline(pPainter, pOption->rect, OutlineColour(pOption->palette));
}

void CContrastStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* pOption, QPainter* pPainter,
                                        const QWidget* pWidget) const
{
    QProxyStyle::drawComplexControl(control, pOption, pPainter, pWidget);
    if (control == CC_Slider && IsDark(pOption->palette))
        Outline(pPainter, subControlRect(CC_Slider, pOption, SC_SliderHandle, pWidget), OutlineColour(pOption->palette));
}

void CContrastStyle::drawControl(ControlElement element, const QStyleOption* pOption, QPainter* pPainter,
                                 const QWidget* pWidget) const
{
    QProxyStyle::drawControl(element, pOption, pPainter, pWidget);
    const auto* pTab = qstyleoption_cast<const QStyleOptionTab*>(pOption);
    if (element != CE_TabBarTabShape || !pTab || !(pTab->state & State_Selected))
        return;
    // Along the edge that faces the page, below the tab row of the sheet.
    QRect rcMark = pTab->rect.adjusted(2, 0, -2, 0);
    rcMark.setTop(rcMark.bottom() - kMarkWidth + 1);
    pPainter->fillRect(rcMark, MarkColour(pTab->palette));
}

} // namespace platform
