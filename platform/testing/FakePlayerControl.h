#pragma once
// For tests: a player control that plays nothing. It records the calls made
// to it, sends the play states a test tells it to, and holds a video window
// two levels down (inside a frame of its own), under a class name the test chooses.
#include "platform/testing/FakePlayerDispatch.h"
#include "platform/win/OleControl.h"

namespace platform {

class CFakePlayerControl : public COleControl {
    Q_OBJECT
public:
    explicit CFakePlayerControl(QWidget* pParent);

    // Makes the dialog builder create fakes in the player's place; the class name of their video window.
    static void Register(const char* pszVideoWindowClass = "WMPVideoWindow");

    IDispatch* QueryDispatch() override { return &m_dispatch; }

    void FirePlayState(long nState);
    // The video window is drawn anew from scratch.
    void FireOverlayCleared();

    QWidget* m_pVideoWindow;
    CFakePlayerDispatch m_dispatch;
};

} // namespace platform
