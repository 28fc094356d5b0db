/*
 * Forwards range, position and buddy calls to the up-down widget behind the wrapper's window,
 * looked up on every call; without one, setters do nothing and the position reads as 0.
 */
#include "platform/win/SpinButtonCtrl.h"

#include "platform/win/ControlWidget.h"

namespace platform {

CUpDownControl* CSpinButtonCtrl::Control() const
{
    return ControlOf<ControlKind::UpDown>(GetSafeHwnd());
}

void CSpinButtonCtrl::SetRange(int nLower, int nUpper)
{
    if (CUpDownControl* pControl = Control())
        pControl->SetRange(nLower, nUpper);
}

void CSpinButtonCtrl::SetPos(int nPos)
{
    if (CUpDownControl* pControl = Control())
        pControl->SetPos(nPos);
}

int CSpinButtonCtrl::GetPos() const
{
    CUpDownControl* pControl = Control();
    return pControl ? pControl->GetPos() : 0;
}

void CSpinButtonCtrl::SetBuddy(CWnd* pBuddy)
{
    // A null pBuddy reaches the control as nullptr, which unlinks the edit it had.
    if (CUpDownControl* pControl = Control())
        pControl->SetBuddy(pBuddy ? ControlOf<ControlKind::Edit>(pBuddy->GetSafeHwnd()) : nullptr);
}

} // namespace platform
