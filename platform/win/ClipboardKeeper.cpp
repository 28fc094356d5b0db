#include "platform/win/ClipboardKeeper.h"

#include "platform/win/X11Display.h"

#include <QClipboard>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QIODevice>
#include <QMimeData>
#include <QStringList>

#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

constexpr char kKeeperOption[] = "--keep-clipboard";
constexpr quint32 kPackingMagic = 0x5a434c50; // "ZCLP"
// Far more than any text the program copies; what is larger is not kept.
constexpr qsizetype kMaxPacked = 16 * 1024 * 1024;
// The program offers one text format; a packing of many more is not the program's. Each format is
// set on its own, which costs more than in proportion to their number.
constexpr qint32 kMaxFormats = 32;
// As long as Qt waits for a clipboard manager; the keeper is on the clipboard well within it, and
// a keeper whose packing has not arrived whole by then gives up.
constexpr int kHandOverMs = 5000;
constexpr char kReady = 'K';

QByteArray& KeepersDisplay()
{
    static QByteArray display;
    return display;
}

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

xcb_connection_t* X11Connection()
{
    const auto* pX11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return pX11 ? pX11->connection() : nullptr;
}

// The window that owns the named selection, none when no one does.
xcb_window_t SelectionOwner(xcb_connection_t* pConnection, std::string_view strSelection)
{
    const XcbReply<xcb_intern_atom_reply_t> pAtom(xcb_intern_atom_reply(
        pConnection, xcb_intern_atom(pConnection, 1, static_cast<uint16_t>(strSelection.size()), strSelection.data()),
        nullptr));
    if (!pAtom || pAtom->atom == XCB_ATOM_NONE)
        return XCB_WINDOW_NONE;
    const XcbReply<xcb_get_selection_owner_reply_t> pOwner(
        xcb_get_selection_owner_reply(pConnection, xcb_get_selection_owner(pConnection, pAtom->atom), nullptr));
    return pOwner ? pOwner->owner : xcb_window_t{XCB_WINDOW_NONE};
}

// The X server hands each connection a range of ids for the windows it makes.
bool IsOwnWindow(xcb_connection_t* pConnection, xcb_window_t window)
{
    const xcb_setup_t* pSetup = xcb_get_setup(pConnection);
    return window != XCB_WINDOW_NONE && (window & ~pSetup->resource_id_mask) == pSetup->resource_id_base;
}

// Waits until fd is ready for nEvents; false once the deadline has passed.
bool Await(int fd, short nEvents, const QDeadlineTimer& deadline)
{
    pollfd watch{fd, nEvents, 0};
    for (;;) {
        const int nReady = ::poll(&watch, 1, static_cast<int>(deadline.remainingTime()));
        if (nReady > 0)
            return true;
        if (nReady == 0 || errno != EINTR)
            return false;
    }
}

// Writes all of data to a non-blocking pipe; false when the reader went away or took too long.
bool WriteAll(int fd, const QByteArray& data, const QDeadlineTimer& deadline)
{
    // A reader that has gone must not end the program by SIGPIPE: the signal is held back while
    // writing, and one that came is taken off again.
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    qsizetype nDone = 0;
    bool bBroken = false;
    while (nDone < data.size() && !bBroken) {
        if (!Await(fd, POLLOUT, deadline))
            break;
        const ssize_t nWritten = ::write(fd, data.constData() + nDone, static_cast<size_t>(data.size() - nDone));
        if (nWritten > 0)
            nDone += nWritten;
        else if (errno == EPIPE)
            bBroken = true;
        else if (errno != EINTR && errno != EAGAIN)
            break;
    }
    if (bBroken) {
        const timespec noWait{};
        sigtimedwait(&pipeSignal, nullptr, &noWait);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return nDone == data.size();
}

// Everything up to the end of the input, or nothing when it is longer than nLimit, unreadable or
// not ended by the deadline.
std::optional<QByteArray> ReadAll(int fd, qsizetype nLimit, const QDeadlineTimer& deadline)
{
    QByteArray data;
    char buffer[65536];
    for (;;) {
        if (!Await(fd, POLLIN, deadline))
            return std::nullopt;
        const ssize_t nRead = ::read(fd, buffer, sizeof buffer);
        if (nRead == 0)
            return data;
        if (nRead < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (data.size() + nRead > nLimit)
            return std::nullopt;
        data.append(buffer, nRead);
    }
}

void ReplaceByNullDevice(int fd)
{
    const int fdNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (fdNull < 0)
        return;
    ::dup2(fdNull, fd);
    ::close(fdNull);
}

// Starts the program as the keeper, in a session of its own (so that closing the terminal it was
// started from does not end it), in "/" (so that it holds no folder busy), with the packed data on
// its standard input and its standard output as the way back; returns its process id or -1.
pid_t SpawnKeeper(int fdInput, int fdReady)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fdInput, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fdReady, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawn_file_actions_addchdir_np(&actions, "/");
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signalSet;
    sigemptyset(&signalSet);
    posix_spawnattr_setsigmask(&attributes, &signalSet);
    sigfillset(&signalSet);
    posix_spawnattr_setsigdefault(&attributes, &signalSet);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const QByteArray name = QCoreApplication::arguments().value(0).toLocal8Bit();
    char* argv[] = {const_cast<char*>(name.constData()), const_cast<char*>(kKeeperOption), nullptr};
    std::vector<char*> environment;
    for (char** ppEntry = environ; *ppEntry; ++ppEntry)
        environment.push_back(*ppEntry);
    QByteArray display = "DISPLAY=" + KeepersDisplay();
    if (!KeepersDisplay().isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY"))
        environment.push_back(display.data());
    environment.push_back(nullptr);
    pid_t pid = -1;
    // The running program's own file, even when it has been replaced on disk meanwhile.
    if (posix_spawn(&pid, "/proc/self/exe", &actions, &attributes, argv, environment.data()) != 0)
        pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Hands the packed data to a keeper and waits until it owns the clipboard; a keeper that does
// not get there in time is ended.
void StartKeeper(const QByteArray& packed)
{
    // No other program started from here gets these pipes; the keeper gets its two ends only.
    int fdsInput[2], fdsReady[2];
    if (::pipe2(fdsInput, O_CLOEXEC) != 0)
        return;
    if (::pipe2(fdsReady, O_CLOEXEC) != 0) {
        ::close(fdsInput[0]);
        ::close(fdsInput[1]);
        return;
    }
    const pid_t pid = SpawnKeeper(fdsInput[0], fdsReady[1]);
    ::close(fdsInput[0]);
    ::close(fdsReady[1]);
    const QDeadlineTimer deadline(kHandOverMs);
    ::fcntl(fdsInput[1], F_SETFL, O_NONBLOCK);
    const bool bSent = pid > 0 && WriteAll(fdsInput[1], packed, deadline);
    ::close(fdsInput[1]); // the end of the input
    char cAnswer = 0;
    const bool bKept = bSent && Await(fdsReady[0], POLLIN, deadline) && ::read(fdsReady[0], &cAnswer, 1) == 1
        && cAnswer == kReady;
    ::close(fdsReady[0]);
    if (pid > 0 && !bKept) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
}

} // namespace

void CClipboardKeeper::SetDisplay(const QByteArray& display)
{
    KeepersDisplay() = display;
}

bool CClipboardKeeper::IsKeeperCommandLine(int argc, char* argv[])
{
    return argc == 2 && std::strcmp(argv[1], kKeeperOption) == 0;
}

int CClipboardKeeper::Run(int argc, char* argv[])
{
    // A program that has gone while the keeper answers costs only the answer, not the clipboard.
    std::signal(SIGPIPE, SIG_IGN);
    const std::optional<QByteArray> packed = ReadAll(STDIN_FILENO, kMaxPacked, QDeadlineTimer(kHandOverMs));
    quint32 nProgramsWindow = 0;
    std::unique_ptr<QMimeData> pData = packed ? Unpack(*packed, nProgramsWindow) : nullptr;
    if (!pData || !CanReachX11Display())
        return EXIT_FAILURE;
    // The same window system as the program, and no session of its own to be saved or restored.
    // Nor a bus: a process without a window has nothing to tell the desktop, and a screen reader
    // would list it as an application.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("SESSION_MANAGER");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    QGuiApplication app(argc, argv);
    // Another program that copied while the keeper started keeps the clipboard; one the program
    // left by ending meanwhile has no owner and is taken.
    xcb_connection_t* pConnection = X11Connection();
    const xcb_window_t owner = pConnection ? SelectionOwner(pConnection, "CLIPBOARD") : xcb_window_t{XCB_WINDOW_NONE};
    if (!pConnection || (owner != nProgramsWindow && owner != XCB_WINDOW_NONE))
        return EXIT_FAILURE;
    QClipboard* pClipboard = QGuiApplication::clipboard();
    pClipboard->setMimeData(pData.release(), QClipboard::Clipboard);
    if (!pClipboard->ownsClipboard())
        return EXIT_FAILURE;
    // Whether or not the program is still there to read it.
    const ssize_t nAnswered = ::write(STDOUT_FILENO, &kReady, 1);
    Q_UNUSED(nAnswered);
    // The program may end now; the keeper lets go of both its pipes.
    ReplaceByNullDevice(STDIN_FILENO);
    ReplaceByNullDevice(STDOUT_FILENO);
    QObject::connect(pClipboard, &QClipboard::changed, &app, [pClipboard](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !pClipboard->ownsClipboard())
            QCoreApplication::quit();
    });
    return QGuiApplication::exec();
}

void CClipboardKeeper::KeepAfterExit()
{
    // Only on X11 can a process without a shown window own the clipboard; a Wayland compositor
    // gives it only to the client whose window has the keyboard focus.
    xcb_connection_t* pConnection = QGuiApplication::platformName() == u"xcb" ? X11Connection() : nullptr;
    const QClipboard* pClipboard = QGuiApplication::clipboard();
    if (!pConnection || !pClipboard->ownsClipboard())
        return;
    // Asked of the X server itself: what Qt knows may lag behind another program's copy.
    const xcb_window_t owner = SelectionOwner(pConnection, "CLIPBOARD");
    if (!IsOwnWindow(pConnection, owner) || SelectionOwner(pConnection, "CLIPBOARD_MANAGER") != XCB_WINDOW_NONE)
        return;
    const QMimeData* pData = pClipboard->mimeData(QClipboard::Clipboard);
    if (!pData || pData->formats().size() > kMaxFormats)
        return;
    const QByteArray packed = Pack(owner, *pData);
    if (packed.size() <= kMaxPacked)
        StartKeeper(packed);
}

QByteArray CClipboardKeeper::Pack(quint32 nOwner, const QMimeData& data)
{
    QByteArray packed;
    QDataStream stream(&packed, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_4);
    const QStringList formats = data.formats();
    stream << kPackingMagic << nOwner << static_cast<qint32>(formats.size());
    for (const QString& strFormat : formats)
        stream << strFormat << data.data(strFormat);
    return packed;
}

std::unique_ptr<QMimeData> CClipboardKeeper::Unpack(const QByteArray& packed, quint32& nOwner)
{
    QDataStream stream(packed);
    stream.setVersion(QDataStream::Qt_6_4);
    quint32 nMagic = 0;
    qint32 nFormats = -1;
    stream >> nMagic >> nOwner >> nFormats;
    if (nMagic != kPackingMagic || nFormats < 0 || nFormats > kMaxFormats)
        return nullptr;
    auto pData = std::make_unique<QMimeData>();
    for (qint32 i = 0; i < nFormats && stream.status() == QDataStream::Ok; ++i) {
        QString strFormat;
        QByteArray bytes;
        stream >> strFormat >> bytes;
        if (strFormat.isEmpty())
            return nullptr;
        pData->setData(strFormat, bytes);
    }
    if (stream.status() != QDataStream::Ok || !stream.atEnd())
        return nullptr;
    return pData;
}

} // namespace platform
