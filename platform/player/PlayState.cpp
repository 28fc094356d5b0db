/*
 * Turns a snapshot of Qt's player into one play state. PlayStateOf reads only the values that Of
 * copied, so a later change of the player cannot alter the result. The media status is tested
 * first; the playback state counts only when no earlier test has returned.
 */
#include "platform/player/PlayState.h"

namespace platform {

PlayerStatus PlayerStatus::Of(const QMediaPlayer& player, bool bError)
{
    return {player.playbackState(), player.mediaStatus(), player.hasAudio(), player.hasVideo(), bError};
}

PlayState PlayStateOf(const PlayerStatus& player, bool bFailed)
{
    const QMediaPlayer::MediaStatus status = player.status;
    if (bFailed || status == QMediaPlayer::InvalidMedia)
        return wmppsReady;
    // A file that its format's reader accepts but that holds no stream (a corrupt one) plays nothing.
    const bool bOpened = status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia;
    if (bOpened && !player.bHasAudio && !player.bHasVideo)
        return wmppsReady;
    // Must come before the switch: at the end of its media Qt's player is in StoppedState, which
    // would give wmppsStopped.
    if (status == QMediaPlayer::EndOfMedia)
        return wmppsMediaEnded;
    if (status == QMediaPlayer::LoadingMedia)
        return wmppsTransitioning;
    switch (player.state) {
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
