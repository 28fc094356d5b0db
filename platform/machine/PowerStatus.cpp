/*
 * Forwards power queries to one replaceable service, kept in a static slot that both functions
 * share.
 */
#include "platform/machine/PowerStatus.h"

#include "platform/machine/LinuxPowerStatus.h"

namespace platform {

namespace {

std::unique_ptr<IPowerStatus>& InstalledService()
{
    static std::unique_ptr<IPowerStatus> pService;
    return pService;
}

} // namespace

void InstallPowerStatus(std::unique_ptr<IPowerStatus> pService)
{
    InstalledService() = std::move(pService);
}

bool GetSystemPowerStatus(SYSTEM_POWER_STATUS& status)
{
    std::unique_ptr<IPowerStatus>& pService = InstalledService();
    // Installing nullptr empties the slot, so the next query builds the machine's service here.
    if (!pService)
        pService = std::make_unique<CLinuxPowerStatus>("/");
    return pService->GetSystemPowerStatus(status);
}

} // namespace platform
