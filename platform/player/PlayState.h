#pragma once
// The play states that the player control reports in its PlayStateChange
// event, and the one table that derives them from Qt's player.
#include <QMediaPlayer>
#include <QMetaType>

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

// Qt's state | media status                        | play state
// any          | any, after an error of this media   | 10 ready (nothing playable was opened)
// any          | InvalidMedia                        | 10 ready
// any          | LoadedMedia or BufferedMedia, but   | 10 ready
//              | neither audio nor video in it       |
// any          | EndOfMedia                          | 8 media ended, then 1 stopped
// any          | LoadingMedia                        | 9 transitioning
// Playing      | StalledMedia, BufferingMedia        | 6 buffering
// Playing      | any other                           | 3 playing
// Paused       | any other                           | 2 paused
// Stopped      | any other                           | 1 stopped
// Setting a URL reports 9 at once, before Qt has begun to load it; a state is reported once, when it
// differs from the last one reported.
// What the play state is read from: Qt's player as it stood after one change.
struct PlayerStatus {
    QMediaPlayer::PlaybackState state = QMediaPlayer::StoppedState;
    QMediaPlayer::MediaStatus status = QMediaPlayer::NoMedia;
    bool bHasAudio = false;
    bool bHasVideo = false;
    bool bError = false; // the player reported an error with this change

    static PlayerStatus Of(const QMediaPlayer& player, bool bError);
};

// bFailed: the player reported an error since the media was set (Qt's own error() outlives the media).
PlayState PlayStateOf(const PlayerStatus& player, bool bFailed);

} // namespace platform

Q_DECLARE_METATYPE(platform::PlayerStatus)
