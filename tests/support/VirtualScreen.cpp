#include "tests/support/VirtualScreen.h"

#include <QByteArray>
#include <QtGlobal>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kStartLimit = 60000; // ms; Xvfb needs well under a second, more on a loaded machine

// The display number the server writes to its -displayfd once it accepts clients, ended by a line feed.
QByteArray ReadDisplayNumber(int nFd)
{
    QByteArray number;
    pollfd readable{nFd, POLLIN, 0};
    char ch = 0;
    while (poll(&readable, 1, kStartLimit) == 1 && read(nFd, &ch, 1) == 1 && ch != '\n')
        number += ch;
    return ch == '\n' ? number : QByteArray();
}

} // namespace

CVirtualScreen::CVirtualScreen(int nWidth, int nHeight)
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    const QByteArray screen = QByteArray::number(nWidth) + 'x' + QByteArray::number(nHeight) + "x24";
    const QByteArray displayFd = QByteArray::number(fds[1]);
    m_server = fork();
    if (m_server == 0) {
        close(fds[0]);
        execlp("Xvfb", "Xvfb", "-displayfd", displayFd.constData(), "-nolisten", "tcp", "-screen", "0",
               screen.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    const QByteArray number = m_server > 0 ? ReadDisplayNumber(fds[0]) : QByteArray();
    close(fds[0]);
    if (number.isEmpty())
        return;
    qputenv("DISPLAY", ':' + number);
    qputenv("QT_QPA_PLATFORM", "xcb");
    // No session bus, as the program itself has none without a desktop: libdbus would otherwise try
    // to start one and keep what it made of the attempt.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    m_bUp = true;
}

CVirtualScreen::~CVirtualScreen()
{
    if (m_server <= 0)
        return;
    kill(m_server, SIGTERM);
    waitpid(m_server, nullptr, 0);
}
