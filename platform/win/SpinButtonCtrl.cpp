#include "platform/win/SpinButtonCtrl.h"

#include "platform/win/UpDownControl.h"

#include <QLineEdit>

namespace platform {

CUpDownControl* CSpinButtonCtrl::Control() const
{
    return qobject_cast<CUpDownControl*>(GetSafeHwnd());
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
    if (CUpDownControl* pControl = Control())
        pControl->SetBuddy(pBuddy ? qobject_cast<QLineEdit*>(pBuddy->GetSafeHwnd()) : nullptr);
}

} // namespace platform
