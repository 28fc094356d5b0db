/*
 * Runs a private Xvfb process for as long as the object lives. Start spawns it and blocks until
 * the server reports its display number through a pipe, then puts that number in DISPLAY. The
 * destructor ends the process, so Start has to come before QApplication connects.
 */
#include "tests/support/OwnXServer.h"

#include <QStandardPaths>
#include <QtGlobal>

#include <array>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kStartLimit = 60000; // ms; Xvfb needs well under a second, more on a loaded machine

// The display number the server writes to its -displayfd once it listens, ended by a line feed.
QByteArray ReadDisplayNumber(int nFd)
{
    QByteArray number;
    pollfd readable{nFd, POLLIN, 0};
    char ch = 0;
    while (poll(&readable, 1, kStartLimit) == 1 && read(nFd, &ch, 1) == 1 && ch != '\n')
        number += ch;
    // Only a finished line counts: "99\n" gives "99", but "9" cut off by a timeout or end of file
    // gives an empty array.
    return ch == '\n' ? number : QByteArray();
}

} // namespace

OwnXServer::~OwnXServer()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        // Reaps the child, which would otherwise stay a zombie.
        waitpid(m_pid, nullptr, 0);
    }
}

bool OwnXServer::Start()
{
    const QByteArray server = QStandardPaths::findExecutable(QStringLiteral("Xvfb")).toLocal8Bit();
    std::array<int, 2> pipe{-1, -1};
    if (server.isEmpty() || ::pipe(pipe.data()) != 0) {
        qCritical("no X server for this test: Xvfb is missing (scripts/install-deps installs it)");
        return false;
    }
    // The child inherits this end under the same number, as plain pipe() sets no close-on-exec
    // flag.
    const QByteArray fd = QByteArray::number(pipe[1]);
    std::array<const char*, 10> args = {server.constData(), "-displayfd", fd.constData(), "-nolisten", "tcp",
                                        "-screen", "0", "1024x768x24", nullptr};
    const bool bStarted
        = posix_spawn(&m_pid, server.constData(), nullptr, nullptr, const_cast<char**>(args.data()), environ) == 0;
    // posix_spawn leaves the pid unspecified on failure; the destructor must not signal it.
    if (!bStarted)
        m_pid = -1;
    // With the parent's write end closed, a server that dies early causes end of file instead of a
    // wait for the full limit.
    close(pipe[1]);
    const QByteArray number = bStarted ? ReadDisplayNumber(pipe[0]) : QByteArray();
    close(pipe[0]);
    if (number.isEmpty()) {
        qCritical("Xvfb did not start");
        return false;
    }
    qputenv("DISPLAY", ':' + number);
    return true;
}
