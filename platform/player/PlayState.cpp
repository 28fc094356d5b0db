#include "platform/player/PlayState.h"

namespace platform {

PlayState PlayStateOf(QMediaPlayer::PlaybackState state, QMediaPlayer::MediaStatus status,
                      QMediaPlayer::Error error)
{
    if (error != QMediaPlayer::NoError || status == QMediaPlayer::InvalidMedia)
        return wmppsReady;
    if (status == QMediaPlayer::EndOfMedia)
        return wmppsMediaEnded;
    if (status == QMediaPlayer::LoadingMedia)
        return wmppsTransitioning;
    switch (state) {
    case QMediaPlayer::PlayingState:
        return status == QMediaPlayer::StalledMedia || status == QMediaPlayer::BufferingMedia ? wmppsBuffering
                                                                                              : wmppsPlaying;
    case QMediaPlayer::PausedState:
        return wmppsPaused;
    case QMediaPlayer::StoppedState:
        return wmppsStopped;
    }
    return wmppsUndefined;
}

} // namespace platform
