#pragma once
// Whether the X display that DISPLAY names answers; asked before Qt is, which ends the process with
// a core when it cannot connect.

namespace platform {

bool CanReachX11Display();

} // namespace platform
