/*
 * Passes combo box calls on to the QComboBox behind the wrapper's window. Each method looks the
 * widget up afresh through ComboOf, so no pointer is kept. Where there is no such widget, the int
 * methods return CB_ERR and GetItemData an empty array.
 */
#include "platform/win/ComboBox.h"

#include "platform/win/ControlWidget.h"

namespace platform {

namespace {
QComboBox* ComboOf(const CWnd& wnd)
{
    return ControlOf<ControlKind::ComboBox>(wnd.GetSafeHwnd());
}
} // namespace

int CComboBox::AddString(const QString& strItem)
{
    QComboBox* pCombo = ComboOf(*this);
    if (!pCombo)
        return CB_ERR;
    pCombo->addItem(strItem);
    return pCombo->count() - 1;
}

int CComboBox::GetCount() const
{
    QComboBox* pCombo = ComboOf(*this);
    return pCombo ? pCombo->count() : CB_ERR;
}

int CComboBox::GetCurSel() const
{
    QComboBox* pCombo = ComboOf(*this);
    return pCombo ? pCombo->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int nSelect)
{
    QComboBox* pCombo = ComboOf(*this);
    // Qt would take -1 as clearing the selection; here it is refused.
    if (!pCombo || nSelect < 0 || nSelect >= pCombo->count())
        return CB_ERR;
    pCombo->setCurrentIndex(nSelect);
    return nSelect;
}

int CComboBox::SetItemData(int nIndex, const QByteArray& data)
{
    QComboBox* pCombo = ComboOf(*this);
    if (!pCombo || nIndex < 0 || nIndex >= pCombo->count())
        return CB_ERR;
    pCombo->setItemData(nIndex, data);
    return nIndex;
}

QByteArray CComboBox::GetItemData(int nIndex) const
{
    QComboBox* pCombo = ComboOf(*this);
    // An index out of range gives an invalid QVariant, hence an empty array.
    return pCombo ? pCombo->itemData(nIndex).toByteArray() : QByteArray();
}

} // namespace platform
