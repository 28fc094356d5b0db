/*
 * Answers whether media can be played, from an installed check if there is one and otherwise from
 * the player module, and holds the quiet flag that the module's loader reads.
 */
#include "platform/player/MediaFramework.h"

#include "platform/player/MediaPlayerModule.h"

#include <QtGlobal>

namespace platform {

namespace {
bool& Quiet()
{
    static bool bQuiet = false;
    return bQuiet;
}

std::function<bool()>& InstalledCheck()
{
    static std::function<bool()> check;
    return check;
}
} // namespace

void SetMediaFrameworkQuiet(bool bQuiet)
{
    Quiet() = bQuiet;
    // A level already set in the environment wins, and a later call with false does not unset the
    // variable.
    if (bQuiet && !qEnvironmentVariableIsSet("LIBVA_MESSAGING_LEVEL"))
        qputenv("LIBVA_MESSAGING_LEVEL", "0");
}

bool IsMediaFrameworkQuiet()
{
    return Quiet();
}

void StartMediaFrameworkCheck()
{
    StartMediaPlayerModuleCheck();
}

bool InitMediaFramework()
{
    if (InstalledCheck())
        return InstalledCheck()();
    return MediaPlayerModuleLoads();
}

void SetMediaFrameworkCheck(std::function<bool()> check)
{
    InstalledCheck() = std::move(check);
}

} // namespace platform
