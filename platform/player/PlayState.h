#pragma once
// The play states that the player control reports in its PlayStateChange
// event. Setting a URL reports 9 at once; then 3 once the clip's first picture
// or sound is out (1 where it waits for Play, without autoStart), 2 and 3 for
// a pause and a play, 8 and then 1 at its end, 10 where nothing in it can be
// shown or heard. A state is reported once, when it differs from the last one.
namespace platform {

enum PlayState : long {
    wmppsUndefined = 0,
    wmppsStopped = 1,
    wmppsPaused = 2,
    wmppsPlaying = 3,
    wmppsMediaEnded = 8, // always followed by wmppsStopped
    wmppsTransitioning = 9,
    wmppsReady = 10,
};

} // namespace platform
