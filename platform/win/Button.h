#pragma once
#include "platform/win/Wnd.h"

namespace platform {

// Wrapper of a push button of a dialog.
class CButton : public CWnd {
    Q_OBJECT
};

} // namespace platform
