/*
 * Returns the time as it stood before stepping: from 100 with step 5, readings give 100, then 105.
 */
#include "platform/testing/FakeClock.h"

namespace platform {

std::time_t CFakeClock::Now()
{
    ++m_nReadings;
    const std::time_t time = m_time;
    m_time += m_nStep;
    return time;
}

} // namespace platform
