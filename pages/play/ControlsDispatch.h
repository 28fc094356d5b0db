#pragma once
// Typed calls into the player's controls object.
#include "platform/win/OleDispatchDriver.h"

class CControlsDispatch : public platform::COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;

    void play();
    void pause();
};
