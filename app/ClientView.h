#pragma once
// The hidden frame's client area: an empty child that draws nothing.
#include "platform/win/Wnd.h"

class CClientView : public platform::CWnd {
    Q_OBJECT
public:
    bool Create(platform::CWnd* pParent, int nID);

protected:
    bool WindowProc(QEvent* pEvent) override;
    void OnPaint();
};
