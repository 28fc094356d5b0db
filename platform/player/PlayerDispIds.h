#pragma once
// The dispatch ids of the player control's automation interface and event.
#include "platform/win/Dispatch.h"

namespace platform {

constexpr DISPID DISPID_PLAYER_URL = 1;      // property: the media to play
constexpr DISPID DISPID_PLAYER_CONTROLS = 4; // property: the controls object
constexpr DISPID DISPID_CONTROLS_PLAY = 51;
constexpr DISPID DISPID_CONTROLS_PAUSE = 53;
constexpr DISPID DISPID_PLAYSTATECHANGE = 5101; // event: the new play state (a long)

} // namespace platform
