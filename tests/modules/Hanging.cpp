// A player module whose load never ends, as a library does whose constructor waits for something
// that does not come.
#include <unistd.h>

extern "C" __attribute__((visibility("default"))) void ZfCreateMediaPlayerControl() {}

extern "C" __attribute__((visibility("default"))) void ZfQuietMediaPlayer() {}

namespace {
__attribute__((constructor)) void WaitForever()
{
    for (;;)
        ::pause();
}
} // namespace
