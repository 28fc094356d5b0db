#pragma once
// Turns a dialog template into widgets on a dialog, converting dialog units
// with base units taken from the dialog's font.
#include "platform/win/DialogTemplate.h"

#include <QFont>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

namespace platform {

class CDialogBuilder {
public:
    explicit CDialogBuilder(const QFont& font);

    // Horizontal base unit: average width of the 52 letters; vertical: the font's height.
    QSize BaseUnits() const { return m_baseUnits; }
    QRect MapDialogRect(int x, int y, int cx, int cy) const;
    QSize DialogSize(const DialogTemplate& dlg) const;

    // Creates the controls of dlg as children of pDialog, in template order.
    void Build(const DialogTemplate& dlg, QWidget* pDialog) const;

private:
    QWidget* CreateControl(const DialogControl& ctl, QWidget* pDialog) const;
    QRect ControlRect(const DialogControl& ctl, const QWidget* pControl) const;
    static void NameForScreenReaders(const DialogTemplate& dlg, const std::vector<QWidget*>& widgets);
    static std::optional<size_t> LabelOf(const DialogTemplate& dlg, size_t nControl);

    QSize m_baseUnits;
};

} // namespace platform
