/*
 * Reports the stored power values, or fails on request and then leaves the caller's structure
 * untouched.
 */
#include "platform/testing/FakePowerStatus.h"

namespace platform {

CFakePowerStatus::CFakePowerStatus()
{
    SetStatus(AC_LINE_ONLINE, BATTERY_FLAG_NO_BATTERY);
}

bool CFakePowerStatus::GetSystemPowerStatus(SYSTEM_POWER_STATUS& status)
{
    if (m_bFails)
        return false;
    status = m_status;
    return true;
}

void CFakePowerStatus::SetStatus(BYTE nACLineStatus, BYTE nBatteryFlag)
{
    // Only these two fields change; the others keep what they held.
    m_status.ACLineStatus = nACLineStatus;
    m_status.BatteryFlag = nBatteryFlag;
}

} // namespace platform
