#include "platform/player/MediaPlayerModule.h"

#include "platform/player/MediaFramework.h"
#include "platform/win/DialogBuilder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QtGlobal>

#include <optional>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

using CreateControl = QWidget* (*)(const QByteArray& state, QWidget* pParent);

constexpr char kLoaded = 'y';
constexpr char kNotLoaded = 'n';

// The copy of the process that loads the module, and the end of the pipe it answers on.
struct Check {
    pid_t pid = -1;
    int fdAnswer = -1;
};

struct Module {
    QString strPath;
    bool bRegistered = false;
    bool bTried = false;
    CreateControl pCreate = nullptr;
    std::optional<Check> check;
    std::optional<bool> bLoads;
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

// The copy's whole life: it loads the module as the program would, says whether it could, and ends
// without the program's exit handlers, which are the program's own.
[[noreturn]] void AnswerCheck(const QString& strPath, int fdAnswer)
{
    const char cAnswer = LoadEntry(strPath) ? kLoaded : kNotLoaded;
    const ssize_t nWritten = ::write(fdAnswer, &cAnswer, 1);
    Q_UNUSED(nWritten);
    ::_exit(0);
}

// The copy that checks the module; none where no pipe or process can be made, which the check
// counts as a failure.
std::optional<Check> StartCheck(const QString& strPath)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return std::nullopt;
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // A copy whose load hangs goes with the program, should the program end before it answered.
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
            ::_exit(0);
        ::close(fds[0]);
        AnswerCheck(strPath, fds[1]);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return std::nullopt;
    }
    return Check{pid, fds[0]};
}

// Reaps the copy from the event loop once it has ended, which its end of the pipe closing tells:
// it answers before it ends, and its end (unmapping every library it loaded) takes milliseconds that
// the start need not wait for.
void ReapWhenEnded(const Check& check)
{
    auto* pNotifier = new QSocketNotifier(check.fdAnswer, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(pNotifier, &QSocketNotifier::activated, pNotifier, [check, pNotifier] {
        pNotifier->setEnabled(false);
        pNotifier->deleteLater();
        ::close(check.fdAnswer);
        ::waitpid(check.pid, nullptr, 0);
    });
}

// Ends the copy wherever it is, and reaps it.
void EndCheck(const Check& check)
{
    ::close(check.fdAnswer);
    ::kill(check.pid, SIGKILL);
    ::waitpid(check.pid, nullptr, 0);
}

// True when the copy said that the module loaded; a copy without an answer in time is ended.
bool AwaitAnswer(const Check& check)
{
    const QDeadlineTimer deadline(kCheckDeadlineMs);
    pollfd watch{check.fdAnswer, POLLIN, 0};
    int nReady = 0;
    while ((nReady = ::poll(&watch, 1, static_cast<int>(deadline.remainingTime()))) < 0 && errno == EINTR) {
    }
    char cAnswer = kNotLoaded;
    if (nReady == 1 && ::read(check.fdAnswer, &cAnswer, 1) == 1) {
        ReapWhenEnded(check);
        return cAnswer == kLoaded;
    }
    EndCheck(check);
    return false;
}

} // namespace

void RegisterMediaPlayerModule()
{
    // The program's own folder, as Qt finds it, without waiting for the QApplication.
    RegisterMediaPlayerModule(QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).path()
                              + QStringLiteral("/" ZF_PLAYER_MODULE_PATH));
}

void RegisterMediaPlayerModule(const QString& strPath)
{
    // A check that nobody waited for is replaced.
    if (TheModule().check)
        EndCheck(*TheModule().check);
    TheModule() = Module{strPath, true, false, nullptr, std::nullopt, std::nullopt};
    CDialogBuilder::RegisterControlFactory(ControlKind::MediaPlayer, &CreateThroughModule);
}

void StartMediaPlayerModuleCheck()
{
    Module& module = TheModule();
    if (!module.bRegistered || module.check || module.bLoads)
        return;
    module.check = StartCheck(module.strPath);
    if (!module.check)
        module.bLoads = false;
}

bool MediaPlayerModuleLoads()
{
    Module& module = TheModule();
    if (!module.bRegistered)
        return true;
    StartMediaPlayerModuleCheck();
    if (module.check) {
        module.bLoads = AwaitAnswer(*module.check);
        module.check.reset();
    }
    return *module.bLoads;
}

} // namespace platform
