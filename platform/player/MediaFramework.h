#pragma once
// The media framework that plays the channels: chosen before the application
// object exists, checked once at start.
#include <functional>

namespace platform {

// Selects the FFmpeg backend unless the user has chosen one. Call before the QApplication exists.
void SelectMediaBackend();
// Whether FFmpeg and the video acceleration it probes are kept from writing to stderr on a healthy
// run (fatal errors only), or left to the user's own settings. Call before the QApplication exists;
// the player module sets FFmpeg's level as it is loaded (see MediaPlayerModule.h).
void SetMediaFrameworkQuiet(bool bQuiet);
bool IsMediaFrameworkQuiet();
// True when the selected backend is installed and the player's module, where the player comes from
// one, is loaded: a media player can be created.
bool InitMediaFramework();
// For tests: replaces the check (an empty function restores it).
void SetMediaFrameworkCheck(std::function<bool()> check);

} // namespace platform
