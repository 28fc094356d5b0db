#include "app/DesktopSession.h"

#include "platform/player/MediaFramework.h"
#include "platform/win/ClipboardKeeper.h"
#include "platform/win/X11Display.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QList>

#include <cstdio>
#include <cstring>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

const char* const CDesktopSession::kNoDisplayMessage =
    "Zeltafinder braucht eine grafische Oberfläche, doch weder DISPLAY noch WAYLAND_DISPLAY führt zu einer "
    "erreichbaren Anzeige.";

namespace {

// A folder that only this user can enter, as a runtime folder must be; never a link, which another
// user could have placed in a shared folder.
bool IsPrivateFolder(const QByteArray& path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & 0777) == 0700;
}

bool CanConnectUnixSocket(const QByteArray& path)
{
    sockaddr_un address {};
    if (path.isEmpty() || static_cast<size_t>(path.size()) >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool bConnected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bConnected;
}

// The platforms Qt tries, in its order: the user's choice, else the session's kind, else X11.
QList<QByteArray> PlatformNames()
{
    const QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
    if (!platforms.isEmpty()) {
        QList<QByteArray> names;
        for (const QByteArray& entry : platforms.split(';'))
            names << entry.split(':').constFirst().trimmed(); // "wayland:nodecorations" is Wayland
        return names;
    }
    if (qgetenv("XDG_SESSION_TYPE") == "wayland")
        return {"wayland", "xcb"};
    return {"xcb"};
}

} // namespace

void CDesktopSession::SetUnlessSet(const char* pszName, const QByteArray& value)
{
    if (!qEnvironmentVariableIsSet(pszName))
        qputenv(pszName, value);
}

void CDesktopSession::PrepareEnvironment()
{
    // There is no log: what a user must know comes in a message box. The libraries' chatter stays
    // off unless the user asks for it with rules of their own.
    const bool bQuiet = !qEnvironmentVariableIsSet("QT_LOGGING_RULES");
    if (bQuiet) {
        qputenv("QT_LOGGING_RULES", "qt.multimedia*=false\ndefault.debug=false\ndefault.info=false\n"
                                    "default.warning=false");
    }
    platform::SetMediaFrameworkQuiet(bQuiet);
    // The program writes nothing but the clipboard; Qt would keep compiled shaders under HOME.
    SetUnlessSet("QT_DISABLE_SHADER_DISK_CACHE", "1");
    FindRuntimeFolder();
    KeepSessionBusFromStarting();
}

void CDesktopSession::FindRuntimeFolder()
{
    // Without a runtime folder the sound library links one into HOME. A session started by su or ssh
    // often lacks the variable while the folder exists; else take the folder Qt itself falls back to.
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        return;
    const QByteArray sessionFolder = "/run/user/" + QByteArray::number(::geteuid());
    if (IsPrivateFolder(sessionFolder)) {
        qputenv("XDG_RUNTIME_DIR", sessionFolder);
        return;
    }
    const passwd* pUser = ::getpwuid(::geteuid());
    if (!pUser)
        return;
    const QByteArray fallback = QFile::encodeName(QDir::tempPath()) + "/runtime-" + pUser->pw_name;
    if (IsPrivateFolder(fallback) || (::mkdir(fallback.constData(), 0700) == 0 && IsPrivateFolder(fallback)))
        qputenv("XDG_RUNTIME_DIR", fallback);
}

void CDesktopSession::KeepSessionBusFromStarting()
{
    // With no session bus, D-Bus would launch one for the accessibility bridge, and it would outlive
    // the program; without a bus there is no screen reader to talk to anyway.
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QByteArray runtimeFolder = qgetenv("XDG_RUNTIME_DIR");
    struct stat st {};
    const QByteArray userBus = runtimeFolder + "/bus";
    if (!runtimeFolder.isEmpty() && ::stat(userBus.constData(), &st) == 0 && S_ISSOCK(st.st_mode))
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

bool CDesktopSession::CanReachX11()
{
    return platform::CanReachX11Display();
}

bool CDesktopSession::CanReachWayland()
{
    // A compositor that started the program hands it the connection itself.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return true;
    const QByteArray name = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "wayland-0" : qgetenv("WAYLAND_DISPLAY");
    if (name.startsWith('/'))
        return CanConnectUnixSocket(name);
    const QByteArray runtimeFolder = qgetenv("XDG_RUNTIME_DIR");
    return !runtimeFolder.isEmpty() && CanConnectUnixSocket(runtimeFolder + '/' + name);
}

bool CDesktopSession::CanReachDisplay()
{
    for (const QByteArray& name : PlatformNames()) {
        if (CanReach(name))
            return true;
    }
    return false;
}

bool CDesktopSession::CanReach(const QByteArray& platformName)
{
    if (platformName == "xcb")
        return CanReachX11();
    if (platformName.startsWith("wayland"))
        return CanReachWayland();
    return true; // offscreen, VNC, a framebuffer: nothing of the session's to reach
}

void CDesktopSession::LeaveDisplayToQt()
{
    // The player's search for a hardware decoder would open the X display that DISPLAY names for
    // VDPAU, whose library reports a missing driver on stderr by itself, which no setting silences;
    // on Wayland that display is Xwayland's, and not Qt's. Once Qt has its own display, nothing else
    // of the program's needs the variable: the other decoders (VA-API through its render node, CUDA)
    // need no display, and the clipboard keeper, the one program started from here and only on
    // X11, is handed it.
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return;
    if (QGuiApplication::platformName() == u"xcb")
        platform::CClipboardKeeper::SetDisplay(display);
    qunsetenv("DISPLAY");
}

bool CDesktopSession::Prepare()
{
    PrepareEnvironment();
    if (CanReachDisplay())
        return true;
    std::fprintf(stderr, "%s\n", kNoDisplayMessage);
    return false;
}
