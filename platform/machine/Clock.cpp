/*
 * Reads the time from one replaceable process-wide clock; a reading that finds none installed
 * creates a CSystemClock first, so InstallClock(nullptr) takes effect at the next ReadClock.
 */
#include "platform/machine/Clock.h"

namespace platform {

namespace {

class CSystemClock : public IClock {
public:
    std::time_t Now() override { return std::time(nullptr); }
};

std::unique_ptr<IClock>& InstalledClock()
{
    static std::unique_ptr<IClock> pClock;
    return pClock;
}

} // namespace

void InstallClock(std::unique_ptr<IClock> pClock)
{
    InstalledClock() = std::move(pClock);
}

std::time_t ReadClock()
{
    std::unique_ptr<IClock>& pClock = InstalledClock();
    if (!pClock)
        pClock = std::make_unique<CSystemClock>();
    return pClock->Now();
}

} // namespace platform
