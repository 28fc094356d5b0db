#pragma once
// The media framework that plays the channels: its player module, checked once at start beside the
// start itself.
#include <functional>

namespace platform {

// Whether FFmpeg and the video acceleration it probes are kept from writing to stderr on a healthy
// run (fatal errors only), or left to the user's own settings. Call before the QApplication exists;
// the player module sets FFmpeg's level as it is loaded (see MediaPlayerModule.h).
void SetMediaFrameworkQuiet(bool bQuiet);
bool IsMediaFrameworkQuiet();
// Starts the check that a media player can be created, which runs on while the program builds its
// windows. Call before the QApplication exists, while the program runs one thread.
void StartMediaFrameworkCheck();
// The check's answer, waiting for it: true when a media player can be created (see
// MediaPlayerModuleLoads).
bool InitMediaFramework();
// For tests: replaces the check (an empty function restores it).
void SetMediaFrameworkCheck(std::function<bool()> check);

} // namespace platform
