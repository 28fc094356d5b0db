#include "platform/player/MediaPlayerModule.h"

#include "platform/player/MediaFramework.h"
#include "platform/win/DialogBuilder.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <dlfcn.h>

namespace platform {

namespace {

using CreateControl = QWidget* (*)(const QByteArray& state, QWidget* pParent);

// The module's entry, loaded once; null (with the loader's reason on the console) when the module
// is missing or cannot be linked.
CreateControl LoadEntry()
{
    const QByteArray path =
        (QCoreApplication::applicationDirPath() + QStringLiteral("/" ZF_PLAYER_MODULE_PATH)).toLocal8Bit();
    void* pModule = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    void* pEntry = pModule ? ::dlsym(pModule, "ZfCreateMediaPlayerControl") : nullptr;
    void* pQuiet = pModule ? ::dlsym(pModule, "ZfQuietMediaPlayer") : nullptr;
    if (!pEntry || !pQuiet) {
        qWarning("the media player cannot be loaded: %s", ::dlerror());
        return nullptr;
    }
    if (IsMediaFrameworkQuiet())
        reinterpret_cast<void (*)()>(pQuiet)();
    return reinterpret_cast<CreateControl>(pEntry);
}

QWidget* CreateThroughModule(const QByteArray& state, QWidget* pParent)
{
    static const CreateControl create = LoadEntry();
    return create ? create(state, pParent) : nullptr;
}

} // namespace

void RegisterMediaPlayerModule()
{
    CDialogBuilder::RegisterControlFactory(ControlKind::MediaPlayer, &CreateThroughModule);
}

} // namespace platform
