// What the program sets up before the application object exists: the libraries' environment, and
// whether the display Qt would use can be reached.
#include "tests/support/TestMain.h"

#include "app/DesktopSession.h"
#include "platform/player/MediaFramework.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

// The variables these tests may change or depend on. init() clears them and cleanup() restores
// them around each row, and the test that starts the real program strips them from its
// environment. A variable a new test sets has to be added here, or its value leaks into the tests
// after it.
const QByteArrayList kVariables = {
    "QT_LOGGING_RULES", "QT_DISABLE_SHADER_DISK_CACHE", "LIBVA_MESSAGING_LEVEL", "XDG_RUNTIME_DIR",
    "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
    "XDG_SESSION_TYPE", "TMPDIR",
};

// A Unix socket that accepts connections, as a compositor's or a bus's does, while it lives.
class ListeningSocket {
public:
    // The socket is ready once the constructor returns, so it has to be created before the code
    // under test looks for it. Nobody calls accept: connecting to a Unix stream socket succeeds as
    // soon as the connection waits in the listen queue.
    explicit ListeningSocket(const QByteArray& path)
        : m_path(path)
        , m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        // The zeroed structure supplies the zero byte that ends the path, because the copy below
        // takes just the path's own bytes. The path has to be shorter than sun_path.
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
        // bind creates the socket file and fails if the name already exists. A constructor cannot
        // return an error, and a test without its socket would prove nothing, so the run ends
        // here.
        if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 || ::listen(m_fd, 4) != 0)
            qFatal("cannot listen on %s", path.constData());
    }
    // Closing the descriptor leaves the socket file in the folder. Without the unlink, the next
    // row that binds the same name would fail.
    ~ListeningSocket()
    {
        ::close(m_fd);
        ::unlink(m_path.constData());
    }
    // A copy would close the same descriptor and remove the same file a second time.
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;

private:
    QByteArray m_path;
    int m_fd;
};

// "NAME=value" sets, "NAME" leaves unset; @DIR@ stands for a private folder of the test.
void SetEnvironment(const QByteArrayList& entries, const QByteArray& folder)
{
    // The entry is taken by value because the placeholder is replaced in it.
    for (QByteArray entry : entries) {
        entry.replace("@DIR@", folder);
        // The first equals sign ends the name and later ones belong to the value:
        // "DBUS_SESSION_BUS_ADDRESS=unix:path=/nowhere" sets "unix:path=/nowhere". "NAME=" sets an
        // empty value, which is not the same as leaving the variable unset.
        const qsizetype nEquals = entry.indexOf('=');
        if (nEquals < 0)
            qunsetenv(entry.constData());
        else
            qputenv(entry.left(nEquals).constData(), entry.mid(nEquals + 1));
    }
}

// True for a folder of the effective user with permissions of exactly 0700. stat follows links, so
// a link to such a folder passes too. An empty path, as an unset variable gives, makes stat fail
// and the answer false.
bool IsPrivateFolder(const QByteArray& path)
{
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & 0777) == 0700;
}

} // namespace

// The process environment is the state all these tests share. Qt Test calls init() and cleanup()
// around each data row, so a row starts with the listed variables unset and sets what it needs
// before it calls CDesktopSession.
class TestDesktopSession : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_saved.clear();
        for (const QByteArray& name : kVariables) {
            // An unset variable and an empty one both read as an empty value, so whether it was
            // set is kept apart.
            m_saved.append({name, qEnvironmentVariableIsSet(name.constData()), qgetenv(name.constData())});
            qunsetenv(name.constData());
        }
        QVERIFY(m_dir.isValid());
        // The folder stands in for the user's runtime folder, which has to be accessible to its
        // owner alone.
        QVERIFY(QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    // This also runs after a failed row, so a failure does not carry its environment into the next
    // one. A variable that was unset becomes unset again, not empty.
    void cleanup()
    {
        for (const Saved& saved : m_saved) {
            if (saved.bSet)
                qputenv(saved.name.constData(), saved.value);
            else
                qunsetenv(saved.name.constData());
        }
    }

    // In the expected column "NAME=value" has to match exactly and a bare "NAME" has to be unset
    // afterwards. bQuiet is what IsMediaFrameworkQuiet() has to answer.
    void keepsTheLibrariesQuietUnlessTheUserAsks_data()
    {
        QTest::addColumn<QByteArrayList>("given");
        QTest::addColumn<QByteArrayList>("expected");
        QTest::addColumn<bool>("bQuiet");
        QTest::newRow("nothing set") << QByteArrayList{}
                                     << QByteArrayList{"QT_DISABLE_SHADER_DISK_CACHE=1", "LIBVA_MESSAGING_LEVEL=0"}
                                     << true;
        // Logging rules of the user's own also keep LIBVA_MESSAGING_LEVEL from being set: whoever
        // asks for messages gets those of the video acceleration library too.
        QTest::newRow("the user's logging rules")
            << QByteArrayList{"QT_LOGGING_RULES=qt.multimedia*=true"}
            << QByteArrayList{"QT_LOGGING_RULES=qt.multimedia*=true", "LIBVA_MESSAGING_LEVEL"} << false;
        QTest::newRow("empty rules are the user's too")
            << QByteArrayList{"QT_LOGGING_RULES="} << QByteArrayList{"QT_LOGGING_RULES=", "LIBVA_MESSAGING_LEVEL"}
            << false;
        // Choosing a level for this one library changes nothing else: the level 2 stays and the
        // media framework is still quiet.
        QTest::newRow("the user's video acceleration messages")
            << QByteArrayList{"LIBVA_MESSAGING_LEVEL=2"} << QByteArrayList{"LIBVA_MESSAGING_LEVEL=2"} << true;
        QTest::newRow("shader cache turned on by the user")
            << QByteArrayList{"QT_DISABLE_SHADER_DISK_CACHE=0"} << QByteArrayList{"QT_DISABLE_SHADER_DISK_CACHE=0"}
            << true;
    }

    void keepsTheLibrariesQuietUnlessTheUserAsks()
    {
        QFETCH(QByteArrayList, given);
        QFETCH(QByteArrayList, expected);
        QFETCH(bool, bQuiet);
        SetEnvironment(given, {});
        CDesktopSession::PrepareEnvironment();
        for (const QByteArray& entry : expected) {
            // The split serves to find the name and to tell the two forms apart. The value is cut
            // from the whole entry, since it may hold equals signs itself:
            // "QT_LOGGING_RULES=qt.multimedia*=true" splits into three parts, but mid(17) gives
            // "qt.multimedia*=true".
            const QByteArrayList parts = entry.split('=');
            if (parts.size() == 1)
                QVERIFY2(!qEnvironmentVariableIsSet(entry.constData()), entry.constData());
            else
                QCOMPARE(qgetenv(parts[0].constData()), entry.mid(parts[0].size() + 1));
        }
        QCOMPARE(platform::IsMediaFrameworkQuiet(), bQuiet);
        // The joined list starts with this name just in the rows where the user gave rules, empty
        // ones included. There the rules have already been compared as a whole.
        if (!given.join().startsWith("QT_LOGGING_RULES")) {
            // Qt's multimedia categories and the uncategorised messages of its plugins are off.
            const QByteArray rules = qgetenv("QT_LOGGING_RULES");
            for (const char* pszRule : {"qt.multimedia*=false", "default.debug=false", "default.warning=false"})
                QVERIFY2(rules.split('\n').contains(pszRule), rules.constData());
        }
    }

    // An empty expected address means that the variable has to stay unset. bUserBus puts a
    // listening socket named "bus" into the runtime folder.
    void startsNoSessionBusOfItsOwn_data()
    {
        QTest::addColumn<QByteArrayList>("given");
        QTest::addColumn<bool>("bUserBus");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("no bus anywhere") << QByteArrayList{"XDG_RUNTIME_DIR=@DIR@"} << false << QByteArray("disabled:");
        // The variable stays unset here because D-Bus clients look for a socket named "bus" in the
        // runtime folder by themselves.
        QTest::newRow("the session's bus in the runtime folder")
            << QByteArrayList{"XDG_RUNTIME_DIR=@DIR@"} << true << QByteArray();
        QTest::newRow("a bus the user named")
            << QByteArrayList{"XDG_RUNTIME_DIR=@DIR@", "DBUS_SESSION_BUS_ADDRESS=unix:path=/nowhere"} << false
            << QByteArray("unix:path=/nowhere");
    }

    void startsNoSessionBusOfItsOwn()
    {
        QFETCH(QByteArrayList, given);
        QFETCH(bool, bUserBus);
        QFETCH(QByteArray, expected);
        SetEnvironment(given, QFile::encodeName(m_dir.path()));
        // The pointer lets a row go without a bus, and keeps the socket open until the checks are
        // done.
        std::unique_ptr<ListeningSocket> pBus;
        if (bUserBus)
            pBus = std::make_unique<ListeningSocket>(QFile::encodeName(m_dir.filePath(QStringLiteral("bus"))));
        CDesktopSession::PrepareEnvironment();
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), expected);
        // The comparison before this one cannot tell an unset variable from an empty one, so this
        // is checked separately.
        QCOMPARE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), !expected.isEmpty());
    }

    void findsARuntimeFolderOutsideHome()
    {
        // Without one, the sound library links a folder of its own into HOME.
        qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
        // No runtime folder is set at this point, so one has to be found. Which one depends on the
        // machine, and therefore its properties are checked and not its name.
        CDesktopSession::PrepareEnvironment();
        const QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
        QVERIFY2(IsPrivateFolder(folder), folder.constData());
        // The slash keeps a neighbour of the home folder, such as /home/ab beside /home/a, from
        // counting as inside it.
        QVERIFY(!folder.startsWith(QFile::encodeName(QDir::homePath()) + '/'));
        // The user's own folder stays.
        qputenv("XDG_RUNTIME_DIR", "/somewhere/else");
        // The second call meets a folder that need not exist. It has to stay as it is, because the
        // user's setting is kept without a look at the folder.
        CDesktopSession::PrepareEnvironment();
        QCOMPARE(qgetenv("XDG_RUNTIME_DIR"), QByteArray("/somewhere/else"));
    }

    void takesNoLinkForARuntimeFolder()
    {
        if (IsPrivateFolder("/run/user/" + QByteArray::number(::geteuid())))
            QSKIP("this session's own runtime folder comes first");
        // Another user may place a link where the fallback folder goes, to a folder of the user's.
        const QTemporaryDir temp;
        QVERIFY(temp.isValid());
        // The target belongs to this user and has mode 0700, so a check that follows links would
        // accept it. The test passes just when the link itself is noticed.
        QVERIFY(QDir(temp.path()).mkdir(QStringLiteral("target")));
        QVERIFY(QFile::setPermissions(temp.filePath(QStringLiteral("target")),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // The link has to sit exactly where the fallback folder goes: in TMPDIR, under "runtime-"
        // and the user's login name. Under another name it would never be met.
        const QString strFallback =
            temp.filePath(QStringLiteral("runtime-") + QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name));
        QVERIFY(QFile::link(temp.filePath(QStringLiteral("target")), strFallback));
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        CDesktopSession::PrepareEnvironment();
        // A refused fallback leaves the variable unset; the link's path must not end up in it.
        QVERIFY2(!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"), qgetenv("XDG_RUNTIME_DIR").constData());
    }

    // bCompositor opens a listening socket named "wl-test" in the private folder, whatever name
    // the row's variables give. bReached is the expected answer.
    void reachesOnlyTheDisplayQtWouldUse_data()
    {
        QTest::addColumn<QByteArrayList>("given");
        QTest::addColumn<bool>("bCompositor");
        QTest::addColumn<bool>("bReached");
        const QByteArray runtime = "XDG_RUNTIME_DIR=@DIR@";
        QTest::newRow("neither X11 nor Wayland named") << QByteArrayList{runtime} << false << false;
        // The display number is far above those X servers normally take, so that no server answers
        // on the machine running the test.
        QTest::newRow("an X display nobody serves") << QByteArrayList{"DISPLAY=:31999"} << false << false;
        QTest::newRow("Wayland session, compositor listening")
            << QByteArrayList{runtime, "XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wl-test"} << true << true;
        QTest::newRow("Wayland session, nobody listening")
            << QByteArrayList{runtime, "XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wl-test"} << false << false;
        // The compositor listens, but a bare name like "wl-test" is looked up in XDG_RUNTIME_DIR.
        // Without that variable there is no path to try.
        QTest::newRow("Wayland session, no runtime folder")
            << QByteArrayList{"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wl-test"} << true << false;
        QTest::newRow("compositor at a full path")
            << QByteArrayList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=@DIR@/wl-test"} << true << true;
        QTest::newRow("another compositor than the one named")
            << QByteArrayList{runtime, "QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=wl-other"} << true << false;
        // WAYLAND_SOCKET carries the number of a descriptor that is already connected. The test
        // prepares no descriptor 7, so the variable alone has to settle the answer.
        QTest::newRow("a connection handed over")
            << QByteArrayList{"QT_QPA_PLATFORM=wayland", "WAYLAND_SOCKET=7"} << false << true;
        // Outside a Wayland session Qt takes X11, whatever listens elsewhere.
        QTest::newRow("compositor, but no Wayland session")
            << QByteArrayList{runtime, "WAYLAND_DISPLAY=wl-test"} << true << false;
        // The platform named in QT_QPA_PLATFORM outranks the session type. DISPLAY is unset, so
        // X11 cannot be reached either.
        QTest::newRow("compositor, but X11 chosen")
            << QByteArrayList{runtime, "QT_QPA_PLATFORM=xcb", "XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wl-test"}
            << true << false;
        // Platforms separated by semicolons are tried in order: nobody serves the X display, so
        // the answer comes from Wayland.
        QTest::newRow("X11 chosen first, Wayland next")
            << QByteArrayList{runtime, "QT_QPA_PLATFORM=xcb;wayland", "DISPLAY=:31999", "WAYLAND_DISPLAY=wl-test"}
            << true << true;
        // What follows the colon is options for the platform and has to be cut off before the name
        // is compared.
        QTest::newRow("a platform with options")
            << QByteArrayList{runtime, "QT_QPA_PLATFORM=wayland:nodecorations", "WAYLAND_DISPLAY=wl-test"} << true
            << true;
        QTest::newRow("a platform that needs no display") << QByteArrayList{"QT_QPA_PLATFORM=offscreen"} << false << true;
    }

    void reachesOnlyTheDisplayQtWouldUse()
    {
        QFETCH(QByteArrayList, given);
        QFETCH(bool, bCompositor);
        QFETCH(bool, bReached);
        SetEnvironment(given, QFile::encodeName(m_dir.path()));
        std::unique_ptr<ListeningSocket> pCompositor;
        if (bCompositor)
            pCompositor = std::make_unique<ListeningSocket>(QFile::encodeName(m_dir.filePath(QStringLiteral("wl-test"))));
        QCOMPARE(CDesktopSession::CanReachDisplay(), bReached);
    }

    // Whatever display Qt took (here none), the libraries find no X display of their own to open:
    // VDPAU's library would report a missing driver on the terminal.
    void leavesNoXDisplayToTheLibraries()
    {
        // init() has unset DISPLAY, so it has to be set here, or the check would pass with nothing
        // removed.
        qputenv("DISPLAY", ":31999");
        CDesktopSession::LeaveDisplayToQt();
        QVERIFY(!qEnvironmentVariableIsSet("DISPLAY"));
    }

    // Runs the real program as a child process with no display named, and checks everything it
    // leaves: exit status, both outputs and its working folder.
    void withoutADisplayTheProgramSaysSoAndEnds()
    {
        const QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QByteArray& name : kVariables)
            environment.remove(QString::fromLatin1(name));
        // The earlier tests' sockets are gone from this folder, so no compositor can be found
        // there.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(folder.path());
        program.start(QStringLiteral(ZF_PROGRAM), {});
        QVERIFY(program.waitForFinished(30000));
        // Checked first because an exit code means nothing after a crash, and an abort inside Qt
        // would count as one.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        // The whole error output is compared, so a single extra line from Qt or another library
        // fails the test too.
        QCOMPARE(program.readAllStandardError(), QByteArray(CDesktopSession::kNoDisplayMessage) + '\n');
        QCOMPARE(program.readAllStandardOutput(), QByteArray());
        // Nothing left behind where it ran: no core, no file of its own.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

private:
    // One variable as init() found it; the value counts only if bSet is true.
    struct Saved {
        QByteArray name;
        bool bSet;
        QByteArray value;
    };
    QList<Saved> m_saved;
    // One folder serves all tests of the run and is deleted with the test object, so a test must
    // not leave files in it that a later one could trip over.
    QTemporaryDir m_dir;
};

ZF_TEST_MAIN(TestDesktopSession)
#include "tst_desktopsession.moc"
