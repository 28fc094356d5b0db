#pragma once
// The program's one random generator, the same sequence on every system, used
// on the user-interface thread only.
#include <cstdint>

namespace platform {

class CRandomGenerator {
public:
    int Next()
    {
        m_nState = m_nState * 214013u + 2531011u;
        return static_cast<int>((m_nState >> 16) & 0x7FFFu);
    }

private:
    std::uint32_t m_nState = 1;
};

// The generator behind rand(); tests copy it to know the numbers that come next.
CRandomGenerator& GetRandomGenerator();
// A number from 0 to 32767.
int rand();

} // namespace platform
