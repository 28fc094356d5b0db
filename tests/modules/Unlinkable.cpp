// A player module that cannot be linked: it needs a function that no program has, as a module does
// whose libraries are missing or of another version than it was built against.
extern "C" void ZfFunctionNoProgramHas();

extern "C" __attribute__((visibility("default"))) void ZfCreateMediaPlayerControl()
{
    ZfFunctionNoProgramHas();
}

extern "C" __attribute__((visibility("default"))) void ZfQuietMediaPlayer() {}
