#pragma once
// A clock for tests: it shows the time it is set to and may move on by a step at every reading.
#include "platform/machine/Clock.h"

namespace platform {

class CFakeClock : public IClock {
public:
    std::time_t Now() override;

    void Set(std::time_t time) { m_time = time; }
    void SetStepPerReading(std::time_t nStep) { m_nStep = nStep; }
    int GetReadings() const { return m_nReadings; }

private:
    std::time_t m_time = 0;
    std::time_t m_nStep = 0;
    int m_nReadings = 0;
};

} // namespace platform
