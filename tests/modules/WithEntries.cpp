// A library with both of the player module's entries and nothing behind them: all that the start
// check asks of a module, without the player's libraries.
extern "C" __attribute__((visibility("default"))) void ZfCreateMediaPlayerControl() {}

extern "C" __attribute__((visibility("default"))) void ZfQuietMediaPlayer() {}
