/*
 * Sends each playback command as a method call without arguments, chosen by its dispatch ID.
 */
#include "pages/play/ControlsDispatch.h"

#include "platform/player/PlayerDispIds.h"

void CControlsDispatch::play()
{
    InvokeHelper(platform::DISPID_CONTROLS_PLAY, platform::DISPATCH_METHOD);
}

void CControlsDispatch::pause()
{
    InvokeHelper(platform::DISPID_CONTROLS_PAUSE, platform::DISPATCH_METHOD);
}
