#pragma once
// A power status for tests: set the values or make the call fail.
#include "platform/machine/PowerStatus.h"

namespace platform {

class CFakePowerStatus : public IPowerStatus {
public:
    // A desktop on mains power until told otherwise.
    CFakePowerStatus();

    bool GetSystemPowerStatus(SYSTEM_POWER_STATUS& status) override;

    void SetStatus(BYTE nACLineStatus, BYTE nBatteryFlag);
    void SetFails(bool bFails) { m_bFails = bFails; }

private:
    SYSTEM_POWER_STATUS m_status;
    bool m_bFails = false;
};

} // namespace platform
