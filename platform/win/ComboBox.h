#pragma once
#include "platform/win/Wnd.h"

namespace platform {

constexpr int CB_ERR = -1;

// Wrapper of a drop-down list of a dialog.
class CComboBox : public CWnd {
    Q_OBJECT
public:
    int AddString(const QString& strItem); // index of the new entry
    int GetCount() const;
    int GetCurSel() const;                 // CB_ERR when none
    int SetCurSel(int nSelect);            // CB_ERR when out of range
    // The exact bytes an entry stands for, where its text cannot hold them (a name that is no UTF-8).
    int SetItemData(int nIndex, const QByteArray& data); // CB_ERR when out of range
    QByteArray GetItemData(int nIndex) const;
};

} // namespace platform
