// A player module whose load ends the process, as a library does whose constructor crashes or
// aborts; killed outright here, so that no core file is left behind.
#include <signal.h>

extern "C" __attribute__((visibility("default"))) void ZfCreateMediaPlayerControl() {}

extern "C" __attribute__((visibility("default"))) void ZfQuietMediaPlayer() {}

namespace {
__attribute__((constructor)) void EndTheProcess()
{
    ::raise(SIGKILL);
}
} // namespace
