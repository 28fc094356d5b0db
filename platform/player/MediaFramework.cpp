#include "platform/player/MediaFramework.h"

#include <QMediaPlayer>

namespace platform {

namespace {
std::function<bool()>& InstalledCheck()
{
    static std::function<bool()> check;
    return check;
}
} // namespace

void SelectMediaBackend()
{
    // Only FFmpeg plays every format the channels come in.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

bool InitMediaFramework()
{
    if (InstalledCheck())
        return InstalledCheck()();
    const QMediaPlayer probe;
    return probe.isAvailable();
}

void SetMediaFrameworkCheck(std::function<bool()> check)
{
    InstalledCheck() = std::move(check);
}

} // namespace platform
