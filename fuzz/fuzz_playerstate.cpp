// Feeds arbitrary bytes to the readers of a dialog's initialisation data and of the player's saved state.
#include "platform/player/PlayerProperties.h"
#include "platform/win/DialogInit.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const QByteArray bytes(reinterpret_cast<const char*>(pData), static_cast<qsizetype>(nSize));
    platform::PlayerProperties::Parse(bytes);
    if (const std::optional<QByteArray> state = platform::FindControlState(bytes, 1009))
        platform::PlayerProperties::Parse(*state);
    return 0;
}
