#pragma once
// Turns a dialog template into widgets on a dialog, converting dialog units
// with base units taken from the dialog's font.
#include "platform/win/DialogTemplate.h"

#include <QFont>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

class QWidget;

namespace platform {

class CDialogBuilder {
public:
    // Makes an embedded control from its saved state (empty when the template carries none).
    using ControlFactory = std::function<QWidget*(const QByteArray& state, QWidget* pParent)>;

    explicit CDialogBuilder(const QFont& font);

    // The library of a kind of embedded control registers how it is made, so that this layer need not
    // know it; an empty factory brings back the placeholder.
    static void RegisterControlFactory(ControlKind kind, ControlFactory factory);

    // Horizontal base unit: average width of the 52 letters; vertical: the font's height.
    QSize BaseUnits() const { return m_baseUnits; }
    QRect MapDialogRect(int x, int y, int cx, int cy) const;
    QSize DialogSize(const DialogTemplate& dlg) const;

    // Creates the controls of dlg as children of pDialog, in template order.
    void Build(const DialogTemplate& dlg, QWidget* pDialog) const;

private:
    QWidget* CreateControl(const DialogTemplate& dlg, const DialogControl& ctl, QWidget* pDialog) const;
    QRect ControlRect(const DialogControl& ctl, const QWidget* pControl) const;
    static void NameForScreenReaders(const DialogTemplate& dlg, const std::vector<QWidget*>& widgets);
    static std::optional<size_t> LabelOf(const DialogTemplate& dlg, size_t nControl);

    QSize m_baseUnits;
};

} // namespace platform
