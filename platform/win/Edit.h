#pragma once
#include "platform/win/Wnd.h"

namespace platform {

// Wrapper of an edit control of a dialog; its text is the window text.
class CEdit : public CWnd {
    Q_OBJECT
};

} // namespace platform
