#include "platform/machine/Time.h"

#include "platform/machine/Clock.h"

#include <time.h> // tzset, localtime_r

namespace platform {

CTime::CTime(std::time_t time)
    : m_time(time)
{
}

CTime CTime::GetCurrentTime()
{
    return CTime(ReadClock());
}

std::tm* CTime::GetLocalTm(std::tm* ptm) const
{
    // localtime_r reads TZ only once per process unless told to look again.
    tzset();
    return localtime_r(&m_time, ptm);
}

} // namespace platform
