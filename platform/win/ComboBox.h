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
    QString GetLBText(int nIndex) const;
};

} // namespace platform
