#pragma once
// The media player control lives in a module of its own, with the audio and codec libraries below
// it. At start the program has a copy of itself load the module while the start goes on, so that a
// program whose module is missing, cannot be linked or crashes as it loads ends with the media
// framework's message instead of showing a play page that cannot play, and pays nothing for the
// libraries until it needs them: the program loads the module itself, once, when it first makes a
// control. Its entries, looked up by name:
//   ZfCreateMediaPlayerControl(state, parent)  makes a control, as the dialog builder's factory;
//   ZfQuietMediaPlayer()                       FFmpeg's log level to fatal errors only, called
//                                              once as it is loaded when the program asked for quiet.
#include <QString>

namespace platform {

// Makes the dialog builder create the player control through the module beside the program, which
// the check below loads. May be called before the QApplication exists.
void RegisterMediaPlayerModule();
// For tests: the same with the module at this path, loaded anew and checked anew.
void RegisterMediaPlayerModule(const QString& strPath);
// Starts the check of the registered module: a copy of this process (fork) loads it as the program
// would and answers through a pipe. Call it while the process runs one thread (the program does so
// before the QApplication exists): the copy has only the calling thread.
void StartMediaPlayerModuleCheck();
// The check's answer, waiting for it (starting the check first where none was started): true when
// no module was registered, or when the copy loaded it with its entries; false when it could not,
// ended without an answer, or gave none within kCheckDeadlineMs (it is ended then). The answer stays
// until the module is registered anew. Call it once the QApplication exists: a copy that answered
// is reaped from the event loop as it ends.
bool MediaPlayerModuleLoads();

// A load takes tens of milliseconds, seconds from a cold disk on a busy machine: a module that has
// not loaded in 10 s hangs.
constexpr int kCheckDeadlineMs = 10000;

} // namespace platform
