#pragma once
// A frame window: title, menu, accelerators and icon from one resource id.
// When the application's main frame is destroyed, the program ends.
#include "platform/win/Wnd.h"

class QMainWindow;

namespace platform {

class CFrameWnd : public CWnd {
    Q_OBJECT
public:
    // Creates the window, never showing it; false when OnCreate failed.
    bool LoadFrame(UINT nIDResource);
    QMainWindow* GetFrameWindow() const;

    bool OnCmdMsg(UINT nID) override;

protected:
    // 0 on success, -1 to fail the creation.
    virtual int OnCreate();
    virtual void OnSetFocus();
    bool WindowProc(QEvent* pEvent) override;
    void PostNcDestroy() override;

private:
    void CreateMenu(QMainWindow* pWindow, UINT nIDResource);
    void CreateAccelerators(QMainWindow* pWindow, UINT nIDResource);
};

} // namespace platform
