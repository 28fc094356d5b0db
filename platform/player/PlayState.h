#pragma once
// The play states that the player control reports in its PlayStateChange
// event, and the one table that derives them from Qt's player.
#include <QMediaPlayer>

namespace platform {

enum PlayState : long {
    wmppsUndefined = 0,
    wmppsStopped = 1,
    wmppsPaused = 2,
    wmppsPlaying = 3,
    wmppsBuffering = 6,
    wmppsMediaEnded = 8, // always followed by wmppsStopped
    wmppsTransitioning = 9,
    wmppsReady = 10,
};

// Qt's state | media status                      | error  | play state
// any          | any                               | any    | 10 ready (nothing playable was opened)
// any          | InvalidMedia                      | none   | 10 ready
// any          | EndOfMedia                        | none   | 8 media ended, then 1 stopped
// any          | LoadingMedia                      | none   | 9 transitioning
// Playing      | StalledMedia, BufferingMedia      | none   | 6 buffering
// Playing      | NoMedia, LoadedMedia, BufferedMedia | none | 3 playing
// Paused       | any other                         | none   | 2 paused
// Stopped      | any other                         | none   | 1 stopped
// Setting a URL reports 9 at once, before Qt has begun to load it; a state is reported once, when it
// differs from the last one reported.
PlayState PlayStateOf(QMediaPlayer::PlaybackState state, QMediaPlayer::MediaStatus status,
                      QMediaPlayer::Error error);

} // namespace platform
