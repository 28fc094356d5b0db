#pragma once
// The media player control lives in a module of its own, with Qt Multimedia and the audio and
// codec libraries below it. The program loads it at its start check, so that a program whose module
// is missing or cannot be linked ends with the media framework's message instead of showing a play
// page that cannot play; it is loaded once. Its entries, looked up by name:
//   ZfCreateMediaPlayerControl(state, parent)  makes a control, as the dialog builder's factory;
//   ZfQuietMediaPlayer()                       FFmpeg's log level to fatal errors only, called
//                                              once as it is loaded when the program asked for quiet.
#include <QString>

namespace platform {

// Makes the dialog builder create the player control through the module, and the media framework's
// start check (InitMediaFramework) load it.
void RegisterMediaPlayerModule();
// For tests: the same with the module at this path, loaded anew.
void RegisterMediaPlayerModule(const QString& strPath);
// True when no module was registered, or when the registered one is loaded with its entries (loading
// it on the first call, with the loader's reason as a warning where it cannot be).
bool LoadMediaPlayerModule();

} // namespace platform
