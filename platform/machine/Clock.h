#pragma once
// The wall clock, as seconds since 1970. Tests install a clock they can set.
#include <ctime>
#include <memory>

namespace platform {

class IClock {
public:
    virtual ~IClock() = default;
    virtual std::time_t Now() = 0;
};

// The system clock unless a test has installed another; nullptr puts the system's back.
void InstallClock(std::unique_ptr<IClock> pClock);

// One reading of the installed clock.
std::time_t ReadClock();

} // namespace platform
