// The entries of the player module, which the program looks up by name once it has loaded it.
#include "platform/player/MediaPlayerControl.h"

extern "C" {
#include <libavutil/log.h>
}

extern "C" Q_DECL_EXPORT QWidget* ZfCreateMediaPlayerControl(const QByteArray& state, QWidget* pParent)
{
    return platform::CMediaPlayerControl::Create(state, pParent);
}

// Probing for hardware decoders logs every missing driver as an error, although decoding in
// software is what most machines do.
extern "C" Q_DECL_EXPORT void ZfQuietMediaPlayer()
{
    av_log_set_level(AV_LOG_FATAL);
}
