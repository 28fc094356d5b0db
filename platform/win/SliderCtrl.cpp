/*
 * Forwards range, tick and position calls to the trackbar widget behind the wrapper's window. The
 * widget is looked up by kind on every call, and a setter that finds none does nothing.
 */
#include "platform/win/SliderCtrl.h"

#include "platform/win/ControlWidget.h"

namespace platform {

CTrackbarControl* CSliderCtrl::Control() const
{
    return ControlOf<ControlKind::Trackbar>(GetSafeHwnd());
}

void CSliderCtrl::SetRange(int nMin, int nMax, bool bRedraw)
{
    if (CTrackbarControl* pControl = Control()) {
        pControl->SetRange(nMin, nMax);
        if (bRedraw)
            pControl->update();
    }
}

void CSliderCtrl::SetTicFreq(int nFreq)
{
    if (CTrackbarControl* pControl = Control())
        pControl->setTickInterval(nFreq);
}

void CSliderCtrl::SetPos(int nPos)
{
    if (CTrackbarControl* pControl = Control())
        pControl->SetPos(nPos);
}

int CSliderCtrl::GetPos() const
{
    CTrackbarControl* pControl = Control();
    // Without a trackbar the answer is 0, which a caller cannot tell from a real position 0.
    return pControl ? pControl->GetPos() : 0;
}

} // namespace platform
