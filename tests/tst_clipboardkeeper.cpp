// What the program hands to the keeper of its clipboard: every format with its bytes and the window
// that offers them, and nothing taken from input that is not one whole packing. Then the keeper
// itself, the program started as one, on an X server of the test's own: it keeps the clipboard
// until another program takes it, and ends at once, with 1 and no core, on whatever input or
// display it cannot use.
#include "tests/support/TestMain.h"

#include "platform/win/ClipboardKeeper.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QIODevice>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <xcb/xcb.h>

#include <csignal>
#include <unistd.h>

namespace {

using Formats = QList<std::pair<QString, QByteArray>>;

// Keeps the order in which the data lists its formats, so comparing two results checks order as
// well as names and bytes.
Formats FormatsOf(const QMimeData& data)
{
    Formats formats;
    for (const QString& strFormat : data.formats())
        formats.append({strFormat, data.data(strFormat)});
    return formats;
}

// Umlauts, tabs and CRLF line ends are in it on purpose of the comparison: a change of encoding or
// of line ends shows up in the bytes.
const QString kReport = QStringLiteral("###### BEGIN ZELTA-Dataset ######\r\nEVU:\tÜberlandwerk Süd\r\n"
                                       "###### END ZELTA-Dataset ######\r\n");

constexpr quint32 kMagic = 0x5a434c50;
constexpr quint32 kWindow = 0x00a00007;

// A packing written by hand, so that the reader is not only checked against its own writer.
QByteArray Packing(quint32 nMagic, qint32 nFormats, const Formats& formats)
{
    // The count is passed apart from the list, so a row can announce more or fewer formats than
    // follow.
    QByteArray packed;
    QDataStream stream(&packed, QIODevice::WriteOnly);
    // The stream version fixes how strings and byte arrays are laid out, whatever Qt version runs
    // the test.
    stream.setVersion(QDataStream::Qt_6_4);
    // The header is three numbers of 4 bytes. One format "text/plain" with "EnBW" then adds 4 + 20
    // bytes for the UTF-16 name and 4 + 4 for the content, 44 bytes in all.
    stream << nMagic << kWindow << nFormats;
    for (const auto& [strFormat, bytes] : formats)
        stream << strFormat << bytes;
    return packed;
}

Formats ManyFormats(int nCount)
{
    Formats formats;
    // Each name and each content carries its number, so a lost, doubled or swapped format is
    // noticed.
    for (int i = 0; i < nCount; ++i)
        formats.append({QStringLiteral("application/x-zelta-%1").arg(i), QByteArray::number(i)});
    return formats;
}

// An X server on a display number it picks itself, as one client sees it: a window of that client
// can own the clipboard, and the client asks the server who owns it.
class VirtualDisplay {
public:
    VirtualDisplay() = default;
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay()
    {
        // Null if Start() gave up before connecting. The connection is closed before the server is
        // told to end.
        if (m_pConnection)
            xcb_disconnect(m_pConnection);
        m_server.terminate();
        m_server.waitForFinished();
    }

    bool Start()
    {
        const QString strServer = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (strServer.isEmpty())
            return false;
        // With -displayfd 1 the server picks a free display number and writes it to its standard
        // output as one line, so parallel runs do not fight over a fixed number.
        m_server.start(strServer, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "320x240x24"});
        const QDeadlineTimer deadline(60000);
        // One read may bring just part of the line, so it waits until a whole line is there. Each
        // wait gets what is left of the 60 s; a server that ends or stays silent breaks the loop.
        while (!m_server.canReadLine() && m_server.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
        }
        // A line "99" becomes ":99". With no line the name is a lone colon, which the length check
        // below rejects.
        m_name = ':' + m_server.readLine().trimmed();
        m_pConnection = xcb_connect(m_name.constData(), nullptr);
        // xcb_connect returns a connection object even when it fails, so failure has to be asked
        // for. The destructor disconnects it in either case.
        if (m_name.size() < 2 || xcb_connection_has_error(m_pConnection))
            return false;
        m_window = xcb_generate_id(m_pConnection);
        xcb_screen_t* pScreen = xcb_setup_roots_iterator(xcb_get_setup(m_pConnection)).data;
        // The window is never mapped; it exists to own the selection. An input-only window must
        // have depth 0, and 1 by 1 is the smallest size allowed.
        xcb_create_window(m_pConnection, XCB_COPY_FROM_PARENT, m_window, pScreen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        // The 9 is the length of the name, and the 0 before it has the server create the atom if
        // it does not exist yet.
        xcb_intern_atom_reply_t* pAtom =
            xcb_intern_atom_reply(m_pConnection, xcb_intern_atom(m_pConnection, 0, 9, "CLIPBOARD"), nullptr);
        m_clipboard = pAtom ? pAtom->atom : xcb_atom_t{XCB_ATOM_NONE};
        // XCB replies are allocated with malloc and belong to the caller; free accepts the null of
        // a failed request.
        std::free(pAtom);
        return m_clipboard != XCB_ATOM_NONE;
    }

    QByteArray Name() const { return m_name; }
    quint32 Window() const { return m_window; }

    // As another program's copy does; with bLeave as a program that ends leaves it.
    void TakeClipboard(bool bLeave = false)
    {
        xcb_set_selection_owner(m_pConnection, bLeave ? xcb_window_t{XCB_WINDOW_NONE} : m_window, m_clipboard, XCB_CURRENT_TIME);
        // XCB just queues the request. Without the flush the server might not hear of the new
        // owner until later.
        xcb_flush(m_pConnection);
    }

    quint32 ClipboardOwner()
    {
        xcb_get_selection_owner_reply_t* pOwner =
            xcb_get_selection_owner_reply(m_pConnection, xcb_get_selection_owner(m_pConnection, m_clipboard), nullptr);
        // 0 stands for no owner and also for a failed request. As the call waits for the server's
        // reply, a TakeClipboard() made before it on this connection has taken effect.
        const quint32 nOwner = pOwner ? pOwner->owner : 0;
        std::free(pOwner);
        return nOwner;
    }

private:
    QProcess m_server;
    QByteArray m_name;
    xcb_connection_t* m_pConnection = nullptr;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_atom_t m_clipboard = XCB_ATOM_NONE;
};

} // namespace

Q_DECLARE_METATYPE(Formats)

class TestClipboardKeeper : public QObject {
    Q_OBJECT
private slots:
    void keepsEveryFormatWithItsBytes_data()
    {
        QTest::addColumn<Formats>("formats");
        QTest::newRow("the report") << Formats{{"text/plain", kReport.toUtf8()}};
        QTest::newRow("several formats, zero bytes among them")
            << Formats{{"text/plain", "a\r\nb"},
                       {"text/html", "<b>a</b>"},
                       {"application/x-zelta", QByteArray("\0\1\0\xff", 4)}};
        // The name has to survive even though no bytes belong to it.
        QTest::newRow("an empty format") << Formats{{"text/plain", {}}};
        QTest::newRow("nothing") << Formats{};
        // 65534 characters of two UTF-8 bytes each, 131068 bytes in all.
        QTest::newRow("the longest report") << Formats{{"text/plain", QString(2 * 32767, u'ü').toUtf8()}};
        // 32 is the largest count accepted; the broken packings below include one with 33.
        QTest::newRow("as many formats as it takes") << ManyFormats(32);
    }

    void keepsEveryFormatWithItsBytes()
    {
        QFETCH(Formats, formats);
        QMimeData data;
        for (const auto& [strFormat, bytes] : formats)
            data.setData(strFormat, bytes);
        quint32 nOwner = 0;
        // A round trip through both directions; the owner's window comes back through nOwner,
        // which starts at 0 so that an unset value is noticed.
        const std::unique_ptr<QMimeData> pKept =
            platform::CClipboardKeeper::Unpack(platform::CClipboardKeeper::Pack(kWindow, data), nOwner);
        QVERIFY(pKept);
        QCOMPARE(FormatsOf(*pKept), formats);
        QCOMPARE(nOwner, kWindow);
    }

    void textSetByThePageArrivesAsTheSameBytes()
    {
        QMimeData data;
        data.setText(kReport);
        quint32 nOwner = 0;
        const std::unique_ptr<QMimeData> pKept =
            platform::CClipboardKeeper::Unpack(platform::CClipboardKeeper::Pack(kWindow, data), nOwner);
        QVERIFY(pKept);
        // Setting text must yield exactly one format, with no second spelling of the type beside
        // it.
        QCOMPARE(pKept->formats(), QStringList{QStringLiteral("text/plain")});
        QCOMPARE(pKept->text(), kReport);
        QCOMPARE(pKept->data(QStringLiteral("text/plain")), kReport.toUtf8());
    }

    // The rows below break this packing one way each.
    void readsAPackingWrittenByHand()
    {
        quint32 nOwner = 0;
        const std::unique_ptr<QMimeData> pKept =
            platform::CClipboardKeeper::Unpack(Packing(kMagic, 1, {{"text/plain", "EnBW"}}), nOwner);
        QVERIFY(pKept);
        QCOMPARE(FormatsOf(*pKept), (Formats{{"text/plain", "EnBW"}}));
        QCOMPARE(nOwner, kWindow);
    }

    void takesNothingFromABrokenPacking_data()
    {
        QTest::addColumn<QByteArray>("packed");
        const Formats text = {{"text/plain", "EnBW"}};
        const QByteArray whole = Packing(kMagic, 1, text);
        QTest::newRow("nothing at all") << QByteArray();
        QTest::newRow("another magic number") << Packing(kMagic + 1, 1, text);
        QTest::newRow("fewer formats than counted") << Packing(kMagic, 2, text);
        // The header announces nothing, so the format that follows is left over and the packing
        // does not end where it should.
        QTest::newRow("more formats than counted") << Packing(kMagic, 0, text);
        QTest::newRow("a negative count") << Packing(kMagic, -1, {});
        QTest::newRow("a format without a name") << Packing(kMagic, 1, {{"", "EnBW"}});
        QTest::newRow("bytes after the end") << whole + "x";
        // Well formed and counted correctly, so the limit of 32 is the one reason to refuse it.
        QTest::newRow("more formats than it takes") << Packing(kMagic, 33, ManyFormats(33));
        QTest::newRow("a count of more formats than it takes") << Packing(kMagic, 100000, text);
        // The whole packing is 44 bytes, which gives cuts after 1 to 43 bytes: inside the header,
        // a length, the name and the content. The empty input has its own row above.
        for (qsizetype n = 1; n < whole.size(); ++n)
            QTest::addRow("cut after %lld bytes", static_cast<long long>(n)) << whole.left(n);
    }

    void takesNothingFromABrokenPacking()
    {
        QFETCH(QByteArray, packed);
        quint32 nOwner = 0;
        QVERIFY(!platform::CClipboardKeeper::Unpack(packed, nOwner));
    }

    // A skip in initTestCase skips the whole class, the packing tests included. The server started
    // here serves all rows.
    void initTestCase()
    {
        if (!m_display.Start())
            QSKIP("no X server to keep a clipboard on (Xvfb, from scripts/install-deps)");
    }

    void endsAsSaid_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("bInputEnds"); // false: never closed
        QTest::addColumn<QByteArray>("display"); // "live": the test's own X server
        QTest::addColumn<bool>("bAnswerRead"); // false: the program has gone before the answer
        QTest::addColumn<QByteArray>("owner"); // of the clipboard as the keeper starts: "program", "none", "another"
        QTest::addColumn<int>("nExitCode"); // 0: it kept the clipboard until the test took it back
        const QByteArray whole = Packing(kMagic, 1, {{"text/plain", kReport.toUtf8()}});
        const QByteArray live = "live";
        const QByteArray program = "program";
        QTest::newRow("a whole packing") << whole << true << live << true << program << 0;
        QTest::newRow("the program gone before the answer") << whole << true << live << false << program << 0;
        // The clipboard has no owner when the keeper looks, and it still has to take it over; that
        // differs from the next row, where another window owns it and the keeper must leave it
        // alone.
        QTest::newRow("the program gone before the keeper looked")
            << whole << true << live << false << QByteArray("none") << 0;
        QTest::newRow("another program's copy meanwhile") << whole << true << live << true << QByteArray("another")
                                                          << 1;
        QTest::newRow("as many formats as it takes") << Packing(kMagic, 32, ManyFormats(32)) << true << live << true
                                                     << program << 0;
        QTest::newRow("an input that never ends") << QByteArray() << false << live << true << program << 1;
        // One byte short with the input left open, so the keeper cannot tell from an end of input
        // that nothing more will come.
        QTest::newRow("a packing that stops short") << whole.left(whole.size() - 1) << false << live << true
                                                    << program << 1;
        QTest::newRow("too many formats") << Packing(kMagic, 33, ManyFormats(33)) << true << live << true << program
                                          << 1;
        QTest::newRow("a display nobody serves") << whole << true << QByteArray(":31999") << true << program << 1;
        QTest::newRow("no display named") << whole << true << QByteArray() << true << program << 1;
    }

    void endsAsSaid()
    {
        QFETCH(QByteArray, input);
        QFETCH(bool, bInputEnds);
        QFETCH(QByteArray, display);
        QFETCH(bool, bAnswerRead);
        QFETCH(QByteArray, owner);
        QFETCH(int, nExitCode);
        // All rows share one server, so each begins by setting the owner it needs, whatever the
        // row before left behind.
        m_display.TakeClipboard(owner == "none");
        // The packing names the window that offered the clipboard, as the program's does; another
        // program's window owns it now.
        const quint32 nProgramsWindow = owner == "another" ? m_display.Window() + 1 : m_display.Window();
        // Overwrites the first 8 bytes, magic number and window, and leaves the rest as the row
        // made it. ReadWrite matters: WriteOnly would empty the array first. An empty input has to
        // stay empty.
        if (!input.isEmpty())
            QDataStream(&input, QIODevice::ReadWrite) << kMagic << nProgramsWindow;
        const quint32 nOwnerBefore = m_display.ClipboardOwner();

        QProcess keeper;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Removed first, so that the row without a display does not inherit the one the test
        // itself runs on.
        environment.remove(QStringLiteral("DISPLAY"));
        if (!display.isEmpty())
            environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display == "live" ? m_display.Name() : display));
        keeper.setProcessEnvironment(environment);
        QElapsedTimer clock;
        keeper.setChildProcessModifier([bAnswerRead] {
            // As the program starts it: every signal at its default.
            std::signal(SIGPIPE, SIG_DFL);
            // Standard output becomes a pipe whose reading end is closed, so the keeper's answer
            // meets a reader that has gone. This runs in the child process before the program is
            // loaded, where few calls are allowed.
            int fds[2];
            if (!bAnswerRead && ::pipe(fds) == 0) {
                ::dup2(fds[1], STDOUT_FILENO);
                ::close(fds[0]);
                ::close(fds[1]);
            }
        });
        clock.start();
        keeper.start(QStringLiteral(ZF_PROGRAM), {QStringLiteral("--keep-clipboard")});
        QVERIFY(keeper.waitForStarted());
        keeper.write(input);
        // Closes the pipe once the written bytes are through, which gives the keeper its end of
        // input.
        if (bInputEnds)
            keeper.closeWriteChannel();

        if (nExitCode == 0) {
            // A new owner is the sign that the keeper has taken the clipboard; before that, taking
            // it back would prove nothing.
            QTRY_VERIFY_WITH_TIMEOUT(m_display.ClipboardOwner() != nOwnerBefore, 60000);
            QCOMPARE(keeper.state(), QProcess::Running);
            if (bAnswerRead) {
                QTRY_VERIFY_WITH_TIMEOUT(keeper.bytesAvailable() > 0, 60000);
                QCOMPARE(keeper.readAllStandardOutput(), QByteArray("K"));
            }
            // Gives a keeper that would end right after its answer the time to do so, and so be
            // caught by the next check.
            QThread::msleep(200);
            QCOMPARE(keeper.state(), QProcess::Running);
            // The test's window takes the clipboard as another program would, which is the
            // keeper's signal to end with 0.
            m_display.TakeClipboard();
        }
        // Well past the keeper's own 5 s: only a keeper that waits for ever fails here.
        QVERIFY(keeper.waitForFinished(60000));
        // A death by signal, such as SIGPIPE in the rows where nobody reads the answer, is a
        // CrashExit and fails here.
        QCOMPARE(keeper.exitStatus(), QProcess::NormalExit);
        const QByteArray said = keeper.readAllStandardError();
        QVERIFY2(keeper.exitCode() == nExitCode,
                 qPrintable(QStringLiteral("exit code %1; it said: %2").arg(keeper.exitCode()).arg(QString::fromLocal8Bit(said))));
        // An input that does not end whole is given up 5 s after the keeper started: not sooner, and no
        // later than its start-up allows.
        if (!bInputEnds) {
            // The clock starts before the process does, so start-up can only lengthen the time
            // measured. The lower bound allows 10 ms for timers that fire a little early.
            QCOMPARE_GE(clock.elapsed(), 4990);
            QCOMPARE_LE(clock.elapsed(), 8000);
        }
        // After success the test's window owns the clipboard again. After a failure the owner must
        // be the one from before: a keeper that gives up has not touched it.
        QCOMPARE(m_display.ClipboardOwner(), nExitCode == 0 ? m_display.Window() : nOwnerBefore);
    }

    void startsAsTheKeeperOnlyWithItsOwnOption_data()
    {
        QTest::addColumn<QByteArrayList>("arguments");
        QTest::addColumn<bool>("bKeeper");
        QTest::newRow("no option") << QByteArrayList{"zeltafinder"} << false;
        QTest::newRow("the keeper's option") << QByteArrayList{"zeltafinder", "--keep-clipboard"} << true;
        // The option counts just when it is the sole argument.
        QTest::newRow("with more after it") << QByteArrayList{"zeltafinder", "--keep-clipboard", "x"} << false;
        QTest::newRow("a Qt option") << QByteArrayList{"zeltafinder", "-platform"} << false;
    }

    void startsAsTheKeeperOnlyWithItsOwnOption()
    {
        QFETCH(QByteArrayList, arguments);
        QFETCH(bool, bKeeper);
        // Built like the argv of main: pointers into the arguments' own bytes with a null at the
        // end. That null is not counted, so two arguments give a count of 2 and three entries.
        std::vector<char*> argv;
        for (QByteArray& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        QCOMPARE(platform::CClipboardKeeper::IsKeeperCommandLine(static_cast<int>(arguments.size()), argv.data()), bKeeper);
    }

private:
    VirtualDisplay m_display;
};

ZF_TEST_MAIN(TestClipboardKeeper)
#include "tst_clipboardkeeper.moc"
