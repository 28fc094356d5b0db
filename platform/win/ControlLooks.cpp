/*
 * Works out a background for read-only line edits and keeps it current. KeepReadOnlyLook attaches
 * a filter object to the field, which applies ReadOnlyFieldColour at once and again when the
 * field's palette changes. Distances between colours are measured in HSL lightness.
 */
#include "platform/win/ControlLooks.h"

#include <QEvent>
#include <QLineEdit>
#include <QPalette>

#include <cstdlib>

namespace platform {

namespace {

constexpr int kApart = 24; // lightness steps that tell two areas apart at a glance

QColor Mix(const QColor& from, const QColor& to, double dShare)
{
    const auto mix = [dShare](int a, int b) { return static_cast<int>(a + (b - a) * dShare + 0.5); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

// Follows the palette: the field's own palette sets only its base, the rest still comes from the window.
class CReadOnlyLook : public QObject {
public:
    explicit CReadOnlyLook(QLineEdit* pEdit)
        : QObject(pEdit)
        , m_pEdit(pEdit)
    {
        pEdit->installEventFilter(this);
        Apply();
    }

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::PaletteChange && !m_bApplying)
            Apply();
        return false;
    }

private:
    void Apply()
    {
        // setPalette() sends the field a PaletteChange that comes back through eventFilter; the
        // flag keeps it from calling Apply() again without end.
        m_bApplying = true;
        QPalette palette = m_pEdit->palette();
        // The parent's palette still has the editable base; the field's own already holds the
        // colour set last time.
        palette.setColor(QPalette::Base, ReadOnlyFieldColour(m_pEdit->parentWidget() ? m_pEdit->parentWidget()->palette()
                                                                                      : palette));
        m_pEdit->setPalette(palette);
        m_bApplying = false;
    }

    QLineEdit* m_pEdit;
    bool m_bApplying = false;
};

} // namespace

int LightnessDistance(const QColor& a, const QColor& b)
{
    return std::abs(a.toHsl().lightness() - b.toHsl().lightness());
}

QColor ReadOnlyFieldColour(const QPalette& palette)
{
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    const QColor base = palette.color(QPalette::Base);
    QColor colour = window;
    // With greys, window 240, text 0 and base 255 give 216 at 10 percent: 24 from the window and
    // 39 from the base, so the first step is taken. If no step qualifies, the 40 percent mix is
    // used.
    for (int nPercent = 10; nPercent <= 40; nPercent += 5) {
        colour = Mix(window, text, nPercent / 100.0);
        if (LightnessDistance(colour, window) >= kApart && LightnessDistance(colour, base) >= kApart)
            break;
    }
    return colour;
}

void KeepReadOnlyLook(QLineEdit* pEdit)
{
    // The field is the QObject parent and deletes the filter with itself.
    new CReadOnlyLook(pEdit);
}

} // namespace platform
