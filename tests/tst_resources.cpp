// The program's resources as the pages and the frame look them up.
#include "res/Resources.h"
#include "res/resource.h"
#include "tests/support/SheetFixture.h"
#include "tests/support/SmallFileFixture.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestMain.h"

#include "platform/win/ResourceRegistry.h"

#include <QImage>
#include <QtEndian>
#include <QtTest>

#include <bit>
#include <map>
#include <optional>

using namespace platform;

namespace {

CResourceRegistry& Registry()
{
    return CResourceRegistry::Instance();
}

// Reads little-endian words and typed values (a 16-bit tag, then the value) of a control's saved state.
class CStateReader {
public:
    // Keeps its own QByteArray, so a reader may outlive the variable it was made from.
    explicit CStateReader(const QByteArray& bytes) : m_bytes(bytes) {}

    qsizetype Offset() const { return m_nOffset; }
    // Once set, the flag stays set. A caller may therefore read a whole run of values and ask once
    // at the end.
    bool Failed() const { return m_bFailed; }

    quint16 Word16() { return Read<quint16>(); }
    quint32 Word32() { return Read<quint32>(); }

    // A string tag with a byte count of 0 (no string at all) gives an invalid variant.
    QVariant Typed()
    {
        // The tag decides how many bytes follow: 4 for 3, 8 for 5, a counted string for 8, and 2
        // for 11. After a failure Word16 gives 0, which is no known tag, so the call ends in the
        // default branch with an invalid variant.
        switch (Word16()) {
        case 3:
            return Read<qint32>();
        case 5:
            return std::bit_cast<double>(Read<quint64>());
        case 8:
            return String(Word32());
        case 11:
            return Bool(Read<qint16>());
        default:
            m_bFailed = true;
            return {};
        }
    }

private:
    // Every byte of the state is fetched through here, so this is the one place that checks
    // bounds. A read that fails gives zero and leaves the offset where it was.
    template <typename T>
    T Read()
    {
        // The check comes before the pointer is formed. With 166 bytes, a 32-bit read at 162 just
        // fits and one at 163 fails.
        if (m_bFailed || m_nOffset + qsizetype(sizeof(T)) > m_bytes.size()) {
            m_bFailed = true;
            return T{};
        }
        const T value = qFromLittleEndian<T>(m_bytes.constData() + m_nOffset);
        m_nOffset += sizeof(T);
        return value;
    }

    // nBytes counts bytes, not characters, and includes the terminating zero. For "none" it is 10:
    // four characters and the zero, two bytes each.
    QVariant String(quint32 nBytes)
    {
        // No string and an empty string differ: a count of 0 gives an invalid variant, a count of
        // 2 (the terminating zero alone) a valid, empty one.
        if (nBytes == 0)
            return {};
        if (nBytes % 2 != 0) {
            m_bFailed = true;
            return {};
        }
        QString str;
        // Stops one word short of the end. For 10 bytes i runs from 0 to 3, and the fifth word is
        // left for the check below.
        for (quint32 i = 0; i + 1 < nBytes / 2; ++i)
            str += QChar(Word16());
        if (Word16() != 0) // the terminating zero belongs to the count
            m_bFailed = true;
        return str;
    }

    QVariant Bool(qint16 nValue)
    {
        // Truth values are stored as 16 bits with -1 for true. Anything but -1 and 0, even 1,
        // counts as damage, not as true.
        if (nValue != -1 && nValue != 0)
            m_bFailed = true;
        return nValue == -1;
    }

    QByteArray m_bytes;
    // Moves forward only after a successful read, so after a failure it still points at the value
    // that did not fit.
    qsizetype m_nOffset = 0;
    bool m_bFailed = false;
};

// 8 bytes of header, 150 bytes of typed values and 8 bytes of extent; playerState checks each of
// the borders.
constexpr int kStateLength = 166;
// playerState reads exactly this many, and they must end at offset 158.
constexpr int kTypedValues = 23;

// The player's saved state out of template 132's initialisation data, after checking the entry around it.
std::optional<QByteArray> PlayerState()
{
    const DialogTemplate* pDlg = Registry().FindDialog(res::IDD_PLAY);
    if (!pDlg)
        return std::nullopt;
    const QByteArray& data = pDlg->initData;
    CStateReader reader(data);
    // The && operators fix the order of the reads: id, message, byte count. If one of them does
    // not match, the later ones are not read and the offset stands too early, so nothing below may
    // use it before bEntry is checked.
    const bool bEntry = reader.Word16() == res::IDC_PLAYER && reader.Word16() == 0x0376
        && reader.Word32() == kStateLength;
    const qsizetype nEnd = reader.Offset() + kStateLength; // where the 16-bit zero that ends the list stands
    // The size is compared before the last two bytes are fetched, which keeps that read inside the
    // data. The header takes 8 bytes, so nEnd is 8 + 166 = 174 and the data must be 176 bytes
    // long: one entry and the end mark, nothing more.
    if (!bEntry || reader.Failed() || data.size() != nEnd + 2 || qFromLittleEndian<quint16>(data.constData() + nEnd) != 0)
        return std::nullopt;
    return data.mid(reader.Offset(), kStateLength);
}

} // namespace

// The tests share one process-wide registry, filled in initTestCase. The two tests of the feedback
// address fill it again from a settings file of their own, and must put the defaults back because
// the later tests read the same registry.
class TestResources : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void templates_data();
    void templates();
    void behaviourStyles_data();
    void behaviourStyles();
    void feedbackHelpNamesTheAddress();
    void feedbackAddressIsAReadOnlySetting_data();
    void feedbackAddressIsAReadOnlySetting();
    void feedbackAddressOnlyFromAUsableSetting_data();
    void feedbackAddressOnlyFromAUsableSetting();

    void playerState_data();
    void playerState();

    void reportFormat();
    void strings();
    void menu();
    void accelerators_data();
    void accelerators();
    void icon();
};

void TestResources::initTestCase()
{
    // Must come before the registration, which reads the feedback address from the settings;
    // otherwise the result would depend on the account the test runs under.
    IsolateSettings();
    // The second call must neither duplicate nor lose anything; the tests below see its result.
    res::RegisterResources();
    res::RegisterResources();
}

void TestResources::templates_data()
{
    QTest::addColumn<int>("nID");
    QTest::addColumn<QString>("strCaption");
    // The ids in template order, with -1 for each control that has no id of its own. The order
    // counts as well as the set, since a control may take its name from the static text right
    // before it.
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<bool>("bClipChildren");

    QTest::newRow("settings") << 130 << "Einstellungen"
                              << QList<int>{-1, -1, 1003, -1, 1000, 1001, -1, 1002, -1, -1, -1} << false;
    QTest::newRow("scan") << 131 << "Scannen" << QList<int>{1004, 1012, 1005, -1, 1006, -1, -1, -1, -1} << false;
    // The play page alone must have WS_CLIPCHILDREN, which keeps a window from painting over its
    // children.
    QTest::newRow("play") << 132 << "Abspielen" << QList<int>{1009, 1011, 1010, 1013, -1, -1} << true;
    QTest::newRow("feedback") << 134 << "Feedback"
                              << QList<int>{-1, -1, 1020, -1, 1016, -1, 1018, -1, 1017, -1, 1019, -1, 1021, -1,
                                            1022, 1015, -1, -1, -1}
                              << false;
}

void TestResources::templates()
{
    QFETCH(int, nID);
    QFETCH(QString, strCaption);
    QFETCH(QList<int>, ids);
    QFETCH(bool, bClipChildren);

    const DialogTemplate* pDlg = Registry().FindDialog(static_cast<UINT>(nID));
    QVERIFY(pDlg);
    QCOMPARE(pDlg->nID, nID);
    QCOMPARE(pDlg->strCaption, strCaption);
    // The same size for every page.
    QCOMPARE(QSize(pDlg->cx, pDlg->cy), QSize(320, 254));
    QCOMPARE(pDlg->strFontFace, QStringLiteral("MS Shell Dlg"));
    QCOMPARE(pDlg->nPointSize, 8);
    // Masked with the expected bits: all three must be set, while other style bits may be what
    // they like.
    QCOMPARE(pDlg->style & (DS_SETFONT | DS_FIXEDSYS | DS_MODALFRAME), DS_SETFONT | DS_FIXEDSYS | DS_MODALFRAME);
    QCOMPARE((pDlg->style & WS_CLIPCHILDREN) != 0, bClipChildren);

    QList<int> actual;
    const QRect page(0, 0, pDlg->cx, pDlg->cy);
    for (const DialogControl& ctl : pDlg->controls) {
        // Built before the id is appended, so the first control is number 0. The array has a name
        // because constData points into it until the checks of this round are done.
        const QByteArray where = QStringLiteral("control %1, id %2").arg(actual.size()).arg(ctl.nID).toUtf8();
        // Appended before the label check, which counts on it: at the third control the list holds
        // 3 ids, so the control before has index 3 - 2 = 1. The first control has none before it.
        actual << ctl.nID;
        const QRect rect(ctl.x, ctl.y, ctl.cx, ctl.cy);
        // A control may touch the edge but not cross it: x 300 with a width of 20 still fits into
        // 320, a width of 21 does not.
        QVERIFY2(!rect.isEmpty() && page.contains(rect), where.constData());
        // A control that shows no text and has no label of its own still needs a name for screen readers.
        if ((ctl.kind == ControlKind::Static || ctl.kind == ControlKind::MediaPlayer) && ctl.strText.isEmpty())
            QVERIFY2(!ctl.strAccessibleName.isEmpty(), where.constData());
        // One rule names every control: the template's name, else its text, else the static text right before it.
        const DialogControl* pBefore = actual.size() > 1 ? &pDlg->controls[size_t(actual.size() - 2)] : nullptr;
        // A static text further up does not count, nor does an empty one. Putting a control
        // between a label and its field therefore takes the field's name away.
        const bool bLabelled = pBefore && pBefore->kind == ControlKind::Static && !pBefore->strText.isEmpty();
        QVERIFY2(!ctl.strAccessibleName.isEmpty() || !ctl.strText.isEmpty() || bLabelled, where.constData());
    }
    // Compared last, so that a misplaced or nameless control is reported with its position first.
    QCOMPARE(actual, ids);
}

void TestResources::behaviourStyles_data()
{
    QTest::addColumn<int>("nDialog");
    QTest::addColumn<int>("nID");
    // Both columns are UINT, and Qt Test wants the row's values in exactly that type; hence 0u,
    // not 0, where nothing is forbidden.
    QTest::addColumn<UINT>("required");
    QTest::addColumn<UINT>("forbidden");

    QTest::newRow("cable length: digits only") << 130 << 1000 << (ES_NUMBER | WS_TABSTOP) << ES_READONLY;
    // The low style bits mean different things for different control classes. Each row takes them
    // from the class of its own control, here UDS_ for the arrows; the WS_ bits are common to all.
    QTest::newRow("cable arrows show their position in the field") << 130 << 1001 << (UDS_SETBUDDYINT | UDS_ARROWKEYS) << WS_DISABLED;
    QTest::newRow("adapter list") << 130 << 1003 << (CBS_DROPDOWNLIST | WS_TABSTOP) << WS_DISABLED;
    QTest::newRow("test button enabled") << 130 << 1002 << WS_TABSTOP << WS_DISABLED;
    QTest::newRow("chart") << 131 << 1004 << (SS_SUNKEN | SS_LEFTNOWORDWRAP) << WS_TABSTOP;
    QTest::newRow("gain ticks above") << 131 << 1005 << (TBS_AUTOTICKS | TBS_TOP | WS_TABSTOP) << WS_DISABLED;
    QTest::newRow("phase ticks above") << 131 << 1006 << (TBS_AUTOTICKS | TBS_TOP | WS_TABSTOP) << WS_DISABLED;
    QTest::newRow("player") << 132 << 1009 << WS_TABSTOP << WS_DISABLED;
    QTest::newRow("play/pause enabled") << 132 << 1011 << WS_TABSTOP << WS_DISABLED;
    // Both channel buttons have to start disabled, unlike the play/pause button above, so here
    // WS_DISABLED is required instead of forbidden.
    QTest::newRow("channel up disabled") << 132 << 1010 << (WS_TABSTOP | WS_DISABLED) << 0u;
    QTest::newRow("channel down disabled") << 132 << 1013 << (WS_TABSTOP | WS_DISABLED) << 0u;
    QTest::newRow("date read-only") << 134 << 1020 << ES_READONLY << ES_NUMBER;
    QTest::newRow("time read-only") << 134 << 1016 << ES_READONLY << ES_NUMBER;
    QTest::newRow("gain read-only") << 134 << 1018 << ES_READONLY << ES_NUMBER;
    QTest::newRow("phase read-only") << 134 << 1017 << ES_READONLY << ES_NUMBER;
    QTest::newRow("channels read-only") << 134 << 1019 << ES_READONLY << ES_NUMBER;
    QTest::newRow("utility free text") << 134 << 1021 << WS_TABSTOP << (ES_READONLY | ES_NUMBER);
    QTest::newRow("quality digits only") << 134 << 1022 << (ES_NUMBER | WS_TABSTOP) << ES_READONLY;
    QTest::newRow("copy starts disabled") << 134 << 1015 << (WS_DISABLED | WS_TABSTOP) << 0u;
}

void TestResources::behaviourStyles()
{
    QFETCH(int, nDialog);
    QFETCH(int, nID);
    QFETCH(UINT, required);
    QFETCH(UINT, forbidden);

    const DialogTemplate* pDlg = Registry().FindDialog(static_cast<UINT>(nDialog));
    QVERIFY(pDlg);
    // Finds the first control with the id, so a row can name only controls with an id of their
    // own; -1 occurs many times.
    const auto it = std::find_if(pDlg->controls.begin(), pDlg->controls.end(),
                                 [nID](const DialogControl& ctl) { return ctl.nID == nID; });
    QVERIFY(it != pDlg->controls.end());
    // Compared with the whole mask, not with zero, because some styles are numbers of several
    // bits. CBS_DROPDOWNLIST is 3, and a plain CBS_DROPDOWN, 2, would pass a test for any common
    // bit.
    QCOMPARE(it->style & required, required);
    QCOMPARE(it->style & forbidden, 0u);
}

void TestResources::feedbackHelpNamesTheAddress()
{
    const DialogTemplate* pDlg = Registry().FindDialog(res::IDD_FEEDBACK);
    QVERIFY(pDlg);
    // The help text must stay the last control of the template; the tests of the address below
    // find it the same way.
    const QString strHelp = pDlg->controls.back().strText;
    // The words on both sides belong to the search, so an address with something stuck to its
    // front or end does not match.
    QVERIFY2(strHelp.contains(QLatin1String(" an ") + res::FeedbackAddress() + QLatin1String(" ein.")),
             qPrintable(strHelp));
}

void TestResources::feedbackAddressIsAReadOnlySetting_data()
{
    QTest::addColumn<QByteArray>("settings"); // the file's content; empty: no file
    QTest::addColumn<QString>("strAddress");
    QTest::newRow("no settings: the team's address") << QByteArray() << "feedback@zeltafinder-team.de";
    QTest::newRow("the user's setting") << QByteArray("[feedback]\naddress=rueckmeldung@example.org\n")
                                        << "rueckmeldung@example.org";
    // The same key in another section must not be taken for the feedback address.
    QTest::newRow("other settings only") << QByteArray("[other]\naddress=x@example.org\n")
                                         << "feedback@zeltafinder-team.de";
}

void TestResources::feedbackAddressIsAReadOnlySetting()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, strAddress);
    const QString strFolder = IsolateSettings() + QStringLiteral("/Zeltafinder");
    const QString strFile = strFolder + QStringLiteral("/Zeltafinder.conf");
    // Removes what an earlier row left behind; the row without settings needs the folder itself to
    // be absent.
    QDir(strFolder).removeRecursively();
    if (!settings.isEmpty()) {
        QVERIFY(QDir().mkpath(strFolder));
        QFile file(strFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is closed at the end of this block, so the content is on the disk before the
        // registration reads it.
        file.write(settings);
    }

    // The address is put into the registry's texts on registration, so a changed setting shows
    // after another call.
    res::RegisterResources();
    const QString strSeen = res::FeedbackAddress();
    // A copy of the text, because the registration further down puts the default address back into
    // the template.
    const QString strHelp = Registry().FindDialog(res::IDD_FEEDBACK)->controls.back().strText;
    QFile file(strFile);
    // A file that cannot be opened counts as empty, which is what the row without settings
    // expects.
    const QByteArray after = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const bool bFolderAfter = QDir(strFolder).exists();
    // Put the defaults back for the other tests before anything can fail.
    QDir(strFolder).removeRecursively();
    res::RegisterResources();

    QCOMPARE(strSeen, strAddress);
    // Read, never written: no file appears, none changes.
    QCOMPARE(bFolderAfter, !settings.isEmpty());
    // Empty content alone could also mean that an empty file was created; the check of the folder
    // before it excludes that.
    QCOMPARE(after, settings);
    QVERIFY2(strHelp.contains(QLatin1String(" an ") + strAddress + QLatin1String(" ein.")), qPrintable(strHelp));
}

void TestResources::feedbackAddressOnlyFromAUsableSetting_data()
{
    AddSmallFileColumns(); // expected: the address the help text and the success box name
    const QByteArray kTeam = "feedback@zeltafinder-team.de";
    const auto setting = [](const QByteArray& value) { return "[feedback]\naddress=" + value + '\n'; };
    // The content handed over is a good setting with an address other than the team's. If it were
    // used in one of these rows, the result would differ from the expected team address.
    AddRowsReadAsMissing(setting("rueckmeldung@example.org"), kTeam);
    // 242 bytes and the 12 of "@example.org" make 254, the longest address that is accepted.
    const QByteArray kLocal(242, 'l');
    QTest::newRow("a good address") << FileKind::Regular << setting("rueckmeldung@example.org")
                                    << QByteArray("rueckmeldung@example.org");
    QTest::newRow("CR LF line ends") << FileKind::Regular << QByteArray("[feedback]\r\naddress=r@example.org\r\n")
                                     << QByteArray("r@example.org");
    // The limit and the comparison work on bytes, and the ü takes two. In such literals a hex
    // escape runs on over every hex digit after it, so the next character must not be one; here it
    // is the @.
    QTest::newRow("umlauts in UTF-8") << FileKind::Regular << setting("r\xc3\xbc@beispiel.de")
                                      << QByteArray("r\xc3\xbc@beispiel.de");
    QTest::newRow("254 bytes") << FileKind::Regular << setting(kLocal + "@example.org") << kLocal + "@example.org";
    // One byte more than the row above, so the pair pins the limit from both sides.
    QTest::newRow("255 bytes") << FileKind::Regular << setting(kLocal + "x@example.org") << kTeam;
    QTest::newRow("empty") << FileKind::Regular << setting("") << kTeam;
    QTest::newRow("10 MB") << FileKind::Regular << setting(QByteArray(10 << 20, 'a') + "@example.org") << kTeam;
    // The byte 0xFC is ü in Latin-1 but cannot stand in UTF-8, so the whole setting is dropped
    // instead of being shown with a replacement character.
    QTest::newRow("not UTF-8") << FileKind::Regular << setting("r\xfc@beispiel.de") << kTeam;
    QTest::newRow("no @") << FileKind::Regular << setting("example.org") << kTeam;
    QTest::newRow("nothing before the @") << FileKind::Regular << setting("@example.org") << kTeam;
    QTest::newRow("nothing after the @") << FileKind::Regular << setting("r@") << kTeam;
    QTest::newRow("two @") << FileKind::Regular << setting("r@s@example.org") << kTeam;
    QTest::newRow("a blank inside") << FileKind::Regular << setting("r s@example.org") << kTeam;
    QTest::newRow("a tab inside") << FileKind::Regular << setting("r\ts@example.org") << kTeam;
    // U+00A0 is two bytes in UTF-8. A test for ASCII blanks alone would let it through, as it
    // would U+0085 two rows down.
    QTest::newRow("a no-break space inside") << FileKind::Regular << setting("r\xc2\xa0s@example.org") << kTeam;
    QTest::newRow("a control character") << FileKind::Regular << setting("r\x01@example.org") << kTeam;
    QTest::newRow("a C1 control character") << FileKind::Regular << setting("r\xc2\x85@example.org") << kTeam;
    // What follows an address without a blank is no comment, and makes it none; so does a list, or
    // angle brackets or a lone quote around it.
    QTest::newRow("a semicolon after it") << FileKind::Regular << setting("r@example.org;c") << kTeam;
    QTest::newRow("a hash after it") << FileKind::Regular << setting("r@example.org#c") << kTeam;
    QTest::newRow("a comma after it") << FileKind::Regular << setting("r@example.org,c") << kTeam;
    QTest::newRow("a second address") << FileKind::Regular << setting("r@example.org,s@example.org") << kTeam;
    QTest::newRow("a list by semicolon") << FileKind::Regular << setting("r@example.org;s@example.org") << kTeam;
    QTest::newRow("in angle brackets") << FileKind::Regular << setting("<r@example.org>") << kTeam;
    QTest::newRow("an open angle bracket") << FileKind::Regular << setting("<r@example.org") << kTeam;
    QTest::newRow("a closing angle bracket") << FileKind::Regular << setting("r@example.org>") << kTeam;
    QTest::newRow("an open quote") << FileKind::Regular << setting("\"r@example.org") << kTeam;
    QTest::newRow("a closing quote") << FileKind::Regular << setting("r@example.org\"") << kTeam;
    // One quote that is never closed; the complete pair in "q"@example.org further down is
    // accepted.
    QTest::newRow("a lone quote before the @") << FileKind::Regular << setting("\"@example.org") << kTeam;
    QTest::newRow("in quotes, which the file's reader takes off")
        << FileKind::Regular << setting("\"r@example.org\"") << QByteArray("r@example.org");
    // Whatever else was shown before is the user's, uncommon as it may be.
    QTest::newRow("a domain literal") << FileKind::Regular << setting("r@[192.0.2.1]") << QByteArray("r@[192.0.2.1]");
    QTest::newRow("a quoted local part") << FileKind::Regular << setting("\"q\"@example.org")
                                         << QByteArray("\"q\"@example.org");
    QTest::newRow("an underscore in the domain") << FileKind::Regular << setting("r@mail_host.example.org")
                                                 << QByteArray("r@mail_host.example.org");
    QTest::newRow("a domain ending in a dot") << FileKind::Regular << setting("r@example.org.")
                                              << QByteArray("r@example.org.");
    QTest::newRow("an empty name in the domain") << FileKind::Regular << setting("r@example..org")
                                                 << QByteArray("r@example..org");
    // The side of the @ decides: a semicolon before it is part of the address, one after it makes
    // the setting unusable. The next row does the same for the hash and the comma.
    QTest::newRow("a semicolon in the local part") << FileKind::Regular << setting("r;s@example.org")
                                                   << QByteArray("r;s@example.org");
    QTest::newRow("a hash and a comma in the local part") << FileKind::Regular << setting("r#s,t@example.org")
                                                          << QByteArray("r#s,t@example.org");
    // An angle bracket is refused at the very start or end of the value, as in the rows above, but
    // not in the middle of the local part.
    QTest::newRow("an angle bracket inside the local part") << FileKind::Regular << setting("r<s@example.org")
                                                            << QByteArray("r<s@example.org");
    QTest::newRow("a hyphen and an umlaut in the domain") << FileKind::Regular << setting("r@m\xc3\xbcller-bau.de")
                                                          << QByteArray("r@m\xc3\xbcller-bau.de");
    QTest::newRow("a file as a Windows editor saves it")
        << FileKind::Regular
        << QByteArray("\xef\xbb\xbf; Zeltafinder\r\n[ feedback ] ; Mail\r\naddress = r@example.org ; mine\r\n")
        << QByteArray("r@example.org");
}

void TestResources::feedbackAddressOnlyFromAUsableSetting()
{
    QFETCH(FileKind, kind);
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, expected);
    const QString strFolder = IsolateSettings() + QStringLiteral("/Zeltafinder");
    QDir(strFolder).removeRecursively();
    QVERIFY(MakeSmallFile(kind, (strFolder + QStringLiteral("/Zeltafinder.conf")).toStdString(), content));

    {
        // Lives for this one registration; its destructor has run before the folder is removed and
        // the defaults are registered again.
        const WithoutOverridingPermissions denied;
        res::RegisterResources();
    }
    const QString strSeen = res::FeedbackAddress();
    const QString strHelp = Registry().FindDialog(res::IDD_FEEDBACK)->controls.back().strText;
    // Cleaned up before the comparisons, because a failed QCOMPARE leaves the function at once and
    // the next tests would see this row's address.
    QDir(strFolder).removeRecursively();
    res::RegisterResources();

    QCOMPARE(strSeen, QString::fromUtf8(expected));
    QVERIFY2(strHelp.contains(QLatin1String(" an ") + strSeen + QLatin1String(" ein.")), qPrintable(strHelp));
}

void TestResources::playerState_data()
{
    // Where the value's tag stands, counted from the start of the state and not of the whole
    // entry, which has 8 bytes more in front.
    QTest::addColumn<int>("nOffset");
    // A QVariant carries the type as well as the value, and playerState compares both; an invalid
    // one stands for no string at all.
    QTest::addColumn<QVariant>("value");

    // What the play page relies on, at the offsets the player reads them from.
    QTest::newRow("URL: none") << 8 << QVariant();
    // The URL before it has a tag of 2 bytes, a count of 4 and no characters: 8 + 6 = 14.
    QTest::newRow("rate") << 14 << QVariant(1.0);
    QTest::newRow("defaultFrame: empty") << 40 << QVariant(QStringLiteral(""));
    QTest::newRow("autoStart") << 54 << QVariant(true);
    QTest::newRow("volume") << 76 << QVariant(50);
    // Tag, count and the 10 bytes of the text take 16 bytes, so the next value starts at 102.
    QTest::newRow("uiMode") << 86 << QVariant(QStringLiteral("none"));
    QTest::newRow("stretchToFit") << 102 << QVariant(true);
    QTest::newRow("windowlessVideo") << 106 << QVariant(false);
    QTest::newRow("enableContextMenu") << 114 << QVariant(false);
    QTest::newRow("enableErrorDialogs") << 154 << QVariant(false);
}

void TestResources::playerState()
{
    QFETCH(int, nOffset);
    QFETCH(QVariant, value);

    const std::optional<QByteArray> state = PlayerState();
    QVERIFY2(state, "template 132 carries no well-formed entry for control 1009");

    CStateReader reader(*state);
    QCOMPARE(reader.Word32(), 0u);
    QCOMPARE(reader.Word32(), 0x300u);
    // Keyed by the offset of the tag, so a row can ask for a value by its place instead of its
    // number in the sequence.
    std::map<qsizetype, QVariant> values;
    for (int i = 0; i < kTypedValues; ++i) {
        // Taken before the read. In an assignment the right side is evaluated first, so
        // values[reader.Offset()] = reader.Typed() would file each value under the offset of the
        // next one.
        const qsizetype nAt = reader.Offset();
        values[nAt] = reader.Typed();
    }
    QVERIFY(!reader.Failed());
    // The typed values must fill the room between the header and the extent exactly, from 8 to
    // 158. One missing or one too many shows here, even when every single read succeeded.
    QCOMPARE(reader.Offset(), 158);
    QCOMPARE(reader.Word32(), 9525u);
    QCOMPARE(reader.Word32(), 7752u);
    QCOMPARE(reader.Offset(), kStateLength);
    QVERIFY(!reader.Failed());

    // Without this check operator[] below would insert an invalid variant for an unknown offset,
    // and the row that expects no URL would pass on it.
    QVERIFY2(values.count(nOffset), "no typed value starts there");
    const QVariant& actual = values[nOffset];
    QCOMPARE(actual.isValid(), value.isValid());
    if (value.isValid()) {
        // Compared before the values, because QVariant compares numbers of different types by
        // value: an integer 1 would pass for the rate 1.0.
        QCOMPARE(actual.metaType(), value.metaType());
        QCOMPARE(actual, value);
    }
}

void TestResources::reportFormat()
{
    const QString strFormat = Registry().LoadString(res::IDS_REPORT_FORMAT);
    // Any other conversion would make the page's formatting read arguments it never passed.
    QCOMPARE(strFormat.count(u'%'), 7);
    // Together with the count above this says that every percent sign begins a %s. A literal %%
    // would add two to the first count and fail there.
    QCOMPARE(strFormat.count(QLatin1String("%s")), 7);

    // The order of the arguments is the order of the lines expected below. Gain and phase get
    // different values, 101 and 100, so that exchanging them would show.
    const QString strReport = QString::asprintf(strFormat.toUtf8().constData(), "2024-05-01", "23:59:58", "101",
                                                "100", "3", "Stadtwerke München", "2");
    QVERIFY(strReport.endsWith(QLatin1String("\r\n")));
    // The final CR LF is cut off first, or split would add an empty tenth line.
    const QStringList lines = strReport.chopped(2).split(QLatin1String("\r\n"));
    const QStringList expected = {
        QStringLiteral("###### BEGIN ZELTA-Dataset ######"),
        QStringLiteral("Datum:\t2024-05-01"),
        QStringLiteral("Uhrzeit:\t23:59:58"),
        QStringLiteral("Verstärkung:\t101"),
        QStringLiteral("Phase:\t100"),
        QStringLiteral("Kanäle:\t3"),
        QStringLiteral("EVU:\tStadtwerke München"),
        QStringLiteral("Qualität:\t2"),
        QStringLiteral("###### END ZELTA-Dataset ######"),
    };
    QCOMPARE(lines, expected);
    for (const QString& line : lines)
        QVERIFY2(!line.contains(u'\r') && !line.contains(u'\n'), qPrintable(line));
}

void TestResources::strings()
{
    // Message boxes take their caption from the application title; the frame bears the same name.
    const QString strTitle = Registry().LoadString(AFX_IDS_APP_TITLE);
    // Checked first, since two empty strings would also pass the comparison that follows.
    QVERIFY(!strTitle.isEmpty());
    QCOMPARE(Registry().LoadString(res::IDR_MAINFRAME), strTitle);
    for (const UINT nID : {static_cast<UINT>(res::IDS_MEDIA_INIT_FAILED), AFX_IDP_PARSE_INT})
        QVERIFY2(!Registry().LoadString(nID).isEmpty(), qPrintable(QString::number(nID)));
}

void TestResources::menu()
{
    // The frame needs its menu to exist: two popups with one command each.
    const std::vector<MenuItem>* pMenu = Registry().FindMenu(res::IDR_MAINFRAME);
    QVERIFY(pMenu);
    // In the order of the popups: exit belongs to the first and about to the second.
    const UINT commands[] = {ID_APP_EXIT, ID_APP_ABOUT};
    QCOMPARE(pMenu->size(), std::size(commands));
    for (size_t i = 0; i < pMenu->size(); ++i) {
        const MenuItem& popup = (*pMenu)[i];
        QVERIFY(!popup.strText.isEmpty());
        // Must hold before front() is called, which is undefined on an empty list.
        QCOMPARE(popup.items.size(), 1u);
        QCOMPARE(popup.items.front().nID, commands[i]);
        // The entry has to be a command itself and not open a further menu.
        QVERIFY(popup.items.front().items.empty());
    }
}

void TestResources::accelerators_data()
{
    // The key in Qt's portable notation, with English names such as Ctrl and Ins.
    QTest::addColumn<QString>("strKey");
    QTest::addColumn<UINT>("nID");

    // Written as numbers and not by their constants, so that a constant whose value changes is
    // noticed.
    QTest::newRow("copy") << "Ctrl+C" << 57634u;
    QTest::newRow("copy, old style") << "Ctrl+Ins" << 57634u;
    QTest::newRow("paste") << "Ctrl+V" << 57637u;
    QTest::newRow("paste, old style") << "Shift+Ins" << 57637u;
    QTest::newRow("cut") << "Ctrl+X" << 57635u;
    QTest::newRow("cut, old style") << "Shift+Del" << 57635u;
    QTest::newRow("undo") << "Ctrl+Z" << 57643u;
    QTest::newRow("undo, old style") << "Alt+Backspace" << 57643u;
    QTest::newRow("next pane") << "F6" << 57680u;
    QTest::newRow("previous pane") << "Shift+F6" << 57681u;
}

void TestResources::accelerators()
{
    QFETCH(QString, strKey);
    QFETCH(UINT, nID);

    const std::vector<Accelerator>* pTable = Registry().FindAccelerators(res::IDR_MAINFRAME);
    QVERIFY(pTable);
    QCOMPARE(pTable->size(), 10u); // one row of this table each, none twice
    // PortableText reads the names the same way under every user language; the native format would
    // depend on translations.
    const QKeySequence key = QKeySequence::fromString(strKey, QKeySequence::PortableText);
    const auto matches = std::count_if(pTable->begin(), pTable->end(),
                                       [&key](const Accelerator& acc) { return acc.key == key; });
    // Exactly one match also guarantees that find_if below finds an entry to dereference. As the
    // table has ten entries and the ten rows name different keys, this leaves no room for an entry
    // without a row.
    QCOMPARE(matches, 1);
    const auto it = std::find_if(pTable->begin(), pTable->end(),
                                 [&key](const Accelerator& acc) { return acc.key == key; });
    QCOMPARE(it->nID, nID);
}

void TestResources::icon()
{
    QVERIFY(!Registry().LoadIcon(res::IDR_MAINFRAME).isNull());
    // The file behind it, as the desktop's 64 x 64 app icon, with a transparent surround.
    const QImage image(QStringLiteral(":/res/icons/zeltafinder.png"));
    // An image that could not be loaded has the size 0 x 0 and fails here, before a pixel is asked
    // for.
    QCOMPARE(image.size(), QSize(64, 64));
    QVERIFY(image.hasAlphaChannel());
    // The top left corner stands for the whole surround; alpha 0 is fully transparent, 255 opaque.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
}

ZF_TEST_MAIN(TestResources)
#include "tst_resources.moc"
