#pragma once
// Whether the computer runs on mains power and what its battery does.
#include "platform/base/Types.h"

#include <memory>

namespace platform {

constexpr BYTE AC_LINE_OFFLINE = 0;
constexpr BYTE AC_LINE_ONLINE = 1;
constexpr BYTE AC_LINE_UNKNOWN = 255;

// BatteryFlag: charge bits, or one of the two values that stand alone.
constexpr BYTE BATTERY_FLAG_HIGH = 1;
constexpr BYTE BATTERY_FLAG_LOW = 2;
constexpr BYTE BATTERY_FLAG_CRITICAL = 4;
constexpr BYTE BATTERY_FLAG_CHARGING = 8;
constexpr BYTE BATTERY_FLAG_NO_BATTERY = 128;
constexpr BYTE BATTERY_FLAG_UNKNOWN = 255;

struct SYSTEM_POWER_STATUS {
    BYTE ACLineStatus = AC_LINE_UNKNOWN;
    BYTE BatteryFlag = BATTERY_FLAG_UNKNOWN;
};

class IPowerStatus {
public:
    virtual ~IPowerStatus() = default;
    virtual bool GetSystemPowerStatus(SYSTEM_POWER_STATUS& status) = 0;
};

// The machine's power status unless a test has installed another service;
// nullptr puts the machine's back.
void InstallPowerStatus(std::unique_ptr<IPowerStatus> pService);

bool GetSystemPowerStatus(SYSTEM_POWER_STATUS& status);

} // namespace platform
