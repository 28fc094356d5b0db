#pragma once
// Typed calls into the player control's automation interface.
#include "pages/play/ControlsDispatch.h"
#include "platform/win/OleDispatchDriver.h"

class CPlayerDispatch : public platform::COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;

    void SetURL(const QString& strURL);
    // The controls object; empty when this driver is.
    CControlsDispatch GetControls() const;
};
