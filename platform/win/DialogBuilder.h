#pragma once
// Turns a dialog template into widgets on a dialog, converting dialog units
// with base units taken from the dialog's font.
#include "platform/win/DialogTemplate.h"

#include <QFont>
#include <QRect>
#include <QSize>

#include <functional>
#include <vector>

class QObject;
class QWidget;

namespace platform {

// Runs handler for each notification code of pControl while pContext lives. A scroll step brings its
// code and position; the other notifications bring zeros. False when pControl is not a control of
// the kind that sends the notification, as this builder makes it (nothing is connected then).
using NotificationHandler = std::function<void(UINT nCode, UINT nPos)>;
bool ConnectNotification(QWidget* pControl, ControlNotification code, QObject* pContext, NotificationHandler handler);

class CDialogBuilder {
public:
    // Makes an embedded control from its saved state (empty when the template carries none); null
    // when it cannot, and the placeholder stands in.
    using ControlFactory = std::function<QWidget*(const QByteArray& state, QWidget* pParent)>;

    explicit CDialogBuilder(const QFont& font);

    // The library of a kind of embedded control registers how it is made, so that this layer need not
    // know it; an empty factory brings back the placeholder.
    static void RegisterControlFactory(ControlKind kind, ControlFactory factory);

    // Horizontal base unit: average width of the 52 letters; vertical: the font's height.
    QSize BaseUnits() const { return m_baseUnits; }
    QRect MapDialogRect(int x, int y, int cx, int cy) const;
    // The dialog's size in the font, grown where its texts made it grow.
    QSize DialogSize(const DialogTemplate& dlg) const;

    // Creates the controls of dlg as children of pDialog, in template order; returns the
    // dialog's size, as DialogSize gives it, from the same layout.
    QSize Build(const DialogTemplate& dlg, QWidget* pDialog) const;

private:
    // Where the controls stand, in template order, and the dialog's size.
    struct Layout {
        std::vector<QRect> rects;
        QSize size;
    };
    Layout LayOut(const DialogTemplate& dlg) const;
    std::vector<QRect> MeasuredRects(const DialogTemplate& dlg) const;
    QWidget* CreateControl(const DialogTemplate& dlg, const DialogControl& ctl, QWidget* pDialog) const;
    static void NameForScreenReaders(const DialogTemplate& dlg, const std::vector<QWidget*>& widgets);

    QFont m_font;
    QSize m_baseUnits;
};

} // namespace platform
