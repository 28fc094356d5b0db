/*
 * Makes a trial connection to the display and closes it again, so no connection outlives the
 * check.
 */
#include "platform/win/X11Display.h"

#include <QtGlobal>

#include <xcb/xcb.h>

namespace platform {

bool CanReachX11Display()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t* pConnection = xcb_connect(nullptr, nullptr);
    const bool bReached = xcb_connection_has_error(pConnection) == 0;
    // A failed connection is an object too and must be freed.
    xcb_disconnect(pConnection);
    return bReached;
}

} // namespace platform
