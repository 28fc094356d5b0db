#include "platform/player/MediaFramework.h"

#include "platform/player/MediaPlayerModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>

namespace platform {

namespace {
bool& Quiet()
{
    static bool bQuiet = false;
    return bQuiet;
}

std::function<bool()>& InstalledCheck()
{
    static std::function<bool()> check;
    return check;
}

const QString kMediaPluginIid = QStringLiteral("org.qt-project.Qt.QPlatformMediaPlugin");

// True when a media plugin for the backend (any backend when none is named) is installed.
// Only the plugins' metadata is read: loading a backend brings in its whole codec library
// stack, which would take most of the start-up time; the player loads it when it is first needed.
bool HasBackendPlugin(const QString& strBackend)
{
    for (const QString& strFolder : QCoreApplication::libraryPaths()) {
        for (const QFileInfo& file : QDir(strFolder + QStringLiteral("/multimedia")).entryInfoList(QDir::Files)) {
            const QJsonObject metaData = QPluginLoader(file.absoluteFilePath()).metaData();
            if (metaData.value(QStringLiteral("IID")).toString() != kMediaPluginIid)
                continue;
            // Qt matches the backend's name exactly.
            const QJsonArray keys =
                metaData.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray();
            if (strBackend.isEmpty() || keys.contains(strBackend))
                return true;
        }
    }
    return false;
}
} // namespace

void SelectMediaBackend()
{
    // Only FFmpeg plays every format the channels come in.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

void SetMediaFrameworkQuiet(bool bQuiet)
{
    Quiet() = bQuiet;
    if (bQuiet && !qEnvironmentVariableIsSet("LIBVA_MESSAGING_LEVEL"))
        qputenv("LIBVA_MESSAGING_LEVEL", "0");
}

bool IsMediaFrameworkQuiet()
{
    return Quiet();
}

bool InitMediaFramework()
{
    if (InstalledCheck())
        return InstalledCheck()();
    return HasBackendPlugin(qEnvironmentVariable("QT_MEDIA_BACKEND")) && LoadMediaPlayerModule();
}

void SetMediaFrameworkCheck(std::function<bool()> check)
{
    InstalledCheck() = std::move(check);
}

} // namespace platform
