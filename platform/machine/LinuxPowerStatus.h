#pragma once
// The power status from /sys/class/power_supply below a root folder, by the
// kernel's own rule for "runs on mains power".
#include "platform/machine/PowerStatus.h"
#include "platform/machine/SysfsTree.h"

#include <string>

namespace platform {

class CLinuxPowerStatus : public IPowerStatus {
public:
    explicit CLinuxPowerStatus(std::string strRoot);

    // Fails only when the supplies cannot be listed; values that cannot be read are unknown (255).
    bool GetSystemPowerStatus(SYSTEM_POWER_STATUS& status) override;

private:
    CSysfsTree m_tree;
};

} // namespace platform
