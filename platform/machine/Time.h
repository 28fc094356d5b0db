#pragma once
// A moment as seconds since 1970, read from the clock and shown in the user's time zone.
#include <ctime>

namespace platform {

class CTime {
public:
    explicit CTime(std::time_t time);

    // One reading of the clock.
    static CTime GetCurrentTime();

    std::time_t GetTime() const { return m_time; }
    // The moment in the user's time zone (TZ as it is now); nullptr when it cannot be converted.
    std::tm* GetLocalTm(std::tm* ptm) const;

private:
    std::time_t m_time;
};

} // namespace platform
