// The media framework's check at start: a copy of this process loads the player's module and
// answers while the process goes on. What it answers for each kind of module, that nothing of the
// module reaches this process, and what becomes of a copy that dies, never answers or outlives the
// program that started it.
#include "tests/support/TestMain.h"

#include "platform/player/MediaFramework.h"
#include "platform/player/MediaPlayerModule.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

bool Mapped(const QString& strPath)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(QFileInfo(strPath).fileName().toLocal8Bit());
}

// Whether this process has a child, running or ended but not yet reaped.
bool HasChild()
{
    siginfo_t info{};
    return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0 || errno != ECHILD;
}

// Whether the process runs: neither gone nor ended and waiting to be reaped.
bool Running(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray fields = stat.readAll();
    return !fields.mid(fields.lastIndexOf(')') + 2).startsWith('Z');
}

} // namespace

class TestMediaFramework : public QObject {
    Q_OBJECT
private slots:
    // Every copy is reaped, whatever it answered.
    void cleanup() { QTRY_VERIFY(!HasChild()); }

    void theCopyAnswersForTheModule_data()
    {
        QTest::addColumn<QString>("strModule");
        QTest::addColumn<bool>("bLoads");
        QTest::newRow("with its entries") << QStringLiteral(ZF_MODULE_WITH_ENTRIES) << true;
        QTest::newRow("needs a function no program has") << QStringLiteral(ZF_UNLINKABLE_MODULE) << false;
        QTest::newRow("a library without the entries") << QStringLiteral(ZF_MODULE_WITHOUT_ENTRIES) << false;
        QTest::newRow("ends the process as it loads") << QStringLiteral(ZF_DYING_MODULE) << false;
    }

    void theCopyAnswersForTheModule()
    {
        QFETCH(QString, strModule);
        QFETCH(bool, bLoads);
        platform::RegisterMediaPlayerModule(strModule);
        QElapsedTimer clock;
        clock.start();
        platform::StartMediaFrameworkCheck();
        QVERIFY(HasChild());
        QCOMPARE(platform::InitMediaFramework(), bLoads);
        // An answer, or a copy that is gone without one, ends the wait at once, not at the deadline.
        QVERIFY(clock.elapsed() < 10000);
        QVERIFY(!Mapped(strModule));
        // The answer holds: asking again starts no copy.
        QTRY_VERIFY(!HasChild());
        QCOMPARE(platform::InitMediaFramework(), bLoads);
        QVERIFY(!HasChild());
    }

    void aCheckNotStartedIsStartedWhenItsAnswerIsAsked()
    {
        platform::RegisterMediaPlayerModule(QStringLiteral(ZF_UNLINKABLE_MODULE));
        QVERIFY(!HasChild());
        QVERIFY(!platform::InitMediaFramework());
        platform::RegisterMediaPlayerModule(QStringLiteral(ZF_MODULE_WITH_ENTRIES));
        QVERIFY(platform::InitMediaFramework());
        QVERIFY(!Mapped(QStringLiteral(ZF_MODULE_WITH_ENTRIES)));
    }

    void aCopyThatNeverAnswersIsEndedAtTheDeadline()
    {
        platform::RegisterMediaPlayerModule(QStringLiteral(ZF_HANGING_MODULE));
        QElapsedTimer clock;
        clock.start();
        // The caller goes on although the module's load never ends.
        platform::StartMediaFrameworkCheck();
        QVERIFY(HasChild());
        QVERIFY(!platform::InitMediaFramework());
        QVERIFY(clock.elapsed() >= 10000);
        QVERIFY(clock.elapsed() < 20000);
        QVERIFY(!HasChild());
    }

    void aCopyGoesWithTheProgramThatEndsBeforeItsAnswer()
    {
        // The program, a copy of this test of its own, starts a check whose load never ends, tells
        // the check's copy and ends.
        int fds[2];
        QVERIFY(::pipe(fds) == 0);
        const pid_t program = ::fork();
        if (program == 0) {
            platform::RegisterMediaPlayerModule(QStringLiteral(ZF_HANGING_MODULE));
            platform::StartMediaFrameworkCheck();
            const QByteArray children = QByteArray("/proc/self/task/") + QByteArray::number(::getpid()) + "/children";
            const int fdChildren = ::open(children.constData(), O_RDONLY);
            char buffer[32] = {};
            const ssize_t nRead = ::read(fdChildren, buffer, sizeof buffer - 1);
            const ssize_t nWritten = ::write(fds[1], buffer, static_cast<size_t>(std::max<ssize_t>(nRead, 0)));
            Q_UNUSED(nWritten);
            ::_exit(0);
        }
        ::close(fds[1]);
        char buffer[32] = {};
        const ssize_t nRead = ::read(fds[0], buffer, sizeof buffer - 1);
        ::close(fds[0]);
        QCOMPARE(::waitpid(program, nullptr, 0), program);
        const pid_t copy = nRead > 0 ? QByteArray(buffer).trimmed().toInt() : 0;
        QVERIFY(copy > 0);
        const bool bGone = QTest::qWaitFor([copy] { return !Running(copy); }, 5000);
        if (!bGone)
            ::kill(copy, SIGKILL);
        QVERIFY(bGone);
    }

    void aNewRegistrationEndsTheCheckNobodyWaitedFor()
    {
        platform::RegisterMediaPlayerModule(QStringLiteral(ZF_HANGING_MODULE));
        platform::StartMediaFrameworkCheck();
        QVERIFY(HasChild());
        platform::RegisterMediaPlayerModule(QStringLiteral(ZF_MODULE_WITH_ENTRIES));
        QVERIFY(!HasChild());
        QVERIFY(platform::InitMediaFramework());
    }
};

ZF_TEST_MAIN(TestMediaFramework)
#include "tst_mediaframework.moc"
