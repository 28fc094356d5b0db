/*
 * Loads a shared library on first need and makes widgets through a function looked up in it.
 * Registering stores the path and gives the dialog builder CreateThroughModule; that factory and
 * LoadMediaPlayerModule both go through Entry, which makes the one attempt and keeps its result in
 * a static record.
 */
#include "platform/player/MediaPlayerModule.h"

#include "platform/player/MediaFramework.h"
#include "platform/win/DialogBuilder.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <dlfcn.h>

namespace platform {

namespace {

using CreateControl = QWidget* (*)(const QByteArray& state, QWidget* pParent);

struct Module {
    QString strPath;
    bool bRegistered = false;
    bool bTried = false;
    CreateControl pCreate = nullptr;
};

Module& TheModule()
{
    static Module module;
    return module;
}

// The module's entry; null, with the loader's reason as a warning, when the module is missing,
// cannot be linked or lacks an entry.
CreateControl LoadEntry(const QString& strPath)
{
    // RTLD_NOW resolves the symbols during this call, so a library missing below the module shows
    // here as a null handle and not later, in the middle of a call.
    void* pModule = ::dlopen(strPath.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!pModule) {
        qWarning("the media player cannot be loaded: %s", ::dlerror());
        return nullptr;
    }
    void* pEntry = ::dlsym(pModule, "ZfCreateMediaPlayerControl");
    void* pQuiet = ::dlsym(pModule, "ZfQuietMediaPlayer");
    if (!pEntry || !pQuiet) {
        qWarning("the media player module %s lacks its entries", qPrintable(strPath));
        ::dlclose(pModule);
        return nullptr;
    }
    if (IsMediaFrameworkQuiet())
        reinterpret_cast<void (*)()>(pQuiet)();
    return reinterpret_cast<CreateControl>(pEntry);
}

CreateControl Entry()
{
    Module& module = TheModule();
    if (!module.bTried) {
        // Set whatever the outcome, so a failed load is not tried again: later calls get the
        // stored null.
        module.bTried = true;
        module.pCreate = LoadEntry(module.strPath);
    }
    return module.pCreate;
}

QWidget* CreateThroughModule(const QByteArray& state, QWidget* pParent)
{
    const CreateControl create = Entry();
    return create ? create(state, pParent) : nullptr;
}

} // namespace

void RegisterMediaPlayerModule()
{
    RegisterMediaPlayerModule(QCoreApplication::applicationDirPath() + QStringLiteral("/" ZF_PLAYER_MODULE_PATH));
}

void RegisterMediaPlayerModule(const QString& strPath)
{
    // Replacing the whole record also resets bTried, so the next Entry call loads from the new
    // path.
    TheModule() = Module{strPath, true, false, nullptr};
    CDialogBuilder::RegisterControlFactory(ControlKind::MediaPlayer, &CreateThroughModule);
}

bool LoadMediaPlayerModule()
{
    return !TheModule().bRegistered || Entry();
}

} // namespace platform
