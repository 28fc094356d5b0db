#pragma once
// The page's window object for the player control. Bound to the control by
// data exchange; the page then uses it to hold the player's video window.
#include "platform/win/Wnd.h"

class CPlayerCtrl : public platform::CWnd {
    Q_OBJECT
};
