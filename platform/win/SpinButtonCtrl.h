#pragma once
#include "platform/win/Wnd.h"

namespace platform {

class CUpDownControl;

// Wrapper of an up-down control of a dialog.
class CSpinButtonCtrl : public CWnd {
    Q_OBJECT
public:
    void SetRange(int nLower, int nUpper);
    void SetPos(int nPos);
    int GetPos() const;
    void SetBuddy(CWnd* pBuddy);

private:
    CUpDownControl* Control() const;
};

} // namespace platform
