#pragma once
#include "platform/win/Wnd.h"

namespace platform {

class CTrackbarControl;

// Wrapper of a trackbar of a dialog.
class CSliderCtrl : public CWnd {
    Q_OBJECT
public:
    void SetRange(int nMin, int nMax, bool bRedraw = false);
    void SetTicFreq(int nFreq);
    void SetPos(int nPos);
    int GetPos() const;

private:
    CTrackbarControl* Control() const;
};

} // namespace platform
