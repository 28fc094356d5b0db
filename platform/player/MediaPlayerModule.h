#pragma once
// The media player control lives in a module of its own, with Qt Multimedia and the audio and
// codec libraries below it, so that the program does not load them before its window is shown:
// the module is loaded when the first player control is made. Its entries, looked up by name:
//   ZfCreateMediaPlayerControl(state, parent)  makes a control, as the dialog builder's factory;
//   ZfQuietMediaPlayer()                       FFmpeg's log level to fatal errors only, called
//                                              once as it is loaded when the program asked for quiet.
namespace platform {

// Makes the dialog builder create the player control through the module. Where the module cannot
// be loaded, the placeholder stands in for the control.
void RegisterMediaPlayerModule();

} // namespace platform
