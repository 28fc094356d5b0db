// The feedback page: when it opens, what it shows, when it lets the user copy,
// and the report it puts on the clipboard.
#include "tests/support/RefusalTexts.h"
#include "tests/support/SheetFixture.h"
#include "tests/support/TestMain.h"

#include "pages/feedback/FeedbackPage.h"
#include "pages/scan/ScanPage.h"
#include "platform/testing/FakeClipboard.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/win/QtClipboard.h"
#include "res/resource.h"

#include <QAccessible>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTest>

#include <limits>
#include <memory>

using Step = platform::CFakeClipboard::Step;
// Makes Step usable as a data column with addColumn and QFETCH, and with it std::vector<Step>. The
// macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Step)

namespace {

// Expected when the clipboard can't be opened, emptied or given the text; a failed allocation has
// a message of its own.
const QString kUnreachable = QStringLiteral("Zwischenablage nicht erreichbar");
// Put on the clipboard before a test copies, so that a failed copy can be shown to have left it
// alone.
const QString kEarlier = QStringLiteral("Was vorher in der Zwischenablage stand");
// 2026-12-31 23:59:59 UTC.
constexpr std::time_t kLastSecondOfTheYear = 1798761599;

// The nine lines of a report, written out here rather than taken from the program.
QByteArray Report(const QStringList& fields)
{
    // The order fixes that of the argument: date, time, gain, phase, channels, utility, quality.
    // Callers must pass seven fields, as the loop indexes them by label.
    const QStringList labels = {"Datum:", "Uhrzeit:", "Verstärkung:", "Phase:", "Kanäle:", "EVU:", "Qualität:"};
    QString strReport = QStringLiteral("###### BEGIN ZELTA-Dataset ######\r\n");
    // A label, a tab, the value and CR LF, as in "Phase:", tab, "80". With the BEGIN and END lines
    // this makes nine line ends.
    for (int i = 0; i < labels.size(); ++i)
        strReport += labels[i] + u'\t' + fields[i] + QStringLiteral("\r\n");
    strReport += QStringLiteral("###### END ZELTA-Dataset ######\r\n");
    return strReport.toUtf8();
}

// The real sheet with fake machine services, a fake clock and a fake clipboard.
struct FeedbackFixture {
    // Members are constructed before this body runs, so the sheet already exists when the fakes
    // are installed. The raw pointers are taken before std::move empties the unique_ptrs.
    FeedbackFixture()
    {
        auto pClock = std::make_unique<platform::CFakeClock>();
        m_pClock = pClock.get();
        m_pClock->Set(kLastSecondOfTheYear);
        platform::InstallClock(std::move(pClock));
        auto pClipboard = std::make_unique<platform::CFakeClipboard>();
        m_pClipboard = pClipboard.get();
        m_pClipboard->m_strContent = kEarlier.toStdString();
        platform::InstallClipboard(std::move(pClipboard));
    }
    // Runs before m_sheet is destroyed, so the sheet goes down with the fakes already taken out.
    // m_pClock and m_pClipboard must not be used after this.
    ~FeedbackFixture()
    {
        platform::InstallClock(nullptr);
        platform::InstallClipboard(nullptr);
    }
    // A copy's destructor would take the fakes out while the first fixture still needs them.
    FeedbackFixture(const FeedbackFixture&) = delete;
    FeedbackFixture& operator=(const FeedbackFixture&) = delete;

    CScanPage& Scan() const { return m_sheet.Scan(); }
    CFeedbackPage& Page() const { return m_sheet.Feedback(); }
    template <typename T = QLineEdit>
    T* Item(int nID) const
    {
        // qobject_cast gives null when the control is not a T, so anything but a line edit needs
        // its type named, as CopyEnabled does. The ID must belong to a control of the page, since
        // the result of GetDlgItem is used unchecked.
        return qobject_cast<T*>(Page().GetDlgItem(nID)->GetSafeHwnd());
    }
    QString Text(int nID) const { return Item(nID)->text(); }
    bool CopyEnabled() const { return Item<QPushButton>(res::IDC_COPY)->isEnabled(); }

    // Writes the scan page's values directly, without moving its controls, which lets the tests
    // try values such as 201 or -1.
    void SetScan(int nChannels, int nGain, int nPhase) const
    {
        Scan().m_nChannels = nChannels;
        Scan().m_nGain = nGain;
        Scan().m_nPhase = nPhase;
    }
    // Selects the page as a tab click does, then lets a refusal's posted change run.
    [[nodiscard]] bool GoTo(int nPage) const
    {
        // QTabBar reports a change just when the index differs. To enter a page a second time, a
        // test has to go to another one first.
        m_sheet.Sheet()->GetTabControl()->setCurrentIndex(nPage);
        return Settle();
    }
    // An accepted activation with a scan attempt behind it.
    [[nodiscard]] bool Open() const
    {
        // Channels 3, gain 120, phase 80: the values that later reports expect in their lines, in
        // the order 120, 80, 3.
        SetScan(3, 120, 80);
        return GoTo(kFeedbackPage);
    }
    // As the user enters text (umlauts too, which key clicks cannot type).
    void Fill(const QString& strUtility, const QString& strQuality) const
    {
        // insert adds at the cursor and keeps what is there, unlike setText. An empty string
        // therefore leaves a field as it is, and a second call appends.
        Item(res::IDC_UTILITY)->insert(strUtility);
        Item(res::IDC_QUALITY)->insert(strQuality);
    }
    // A real click, so a disabled button swallows it and nothing is copied.
    void Copy() const { QTest::mouseClick(Item<QPushButton>(res::IDC_COPY), Qt::LeftButton); }

    // Neither fake is owned here: InstallClock and InstallClipboard took them over.
    platform::CFakeClock* m_pClock;
    platform::CFakeClipboard* m_pClipboard;
    SheetFixture m_sheet;
};

// The five fields an activation fills in. The user's own two, utility and quality, are left out
// because they follow other rules.
const QList<int> kShownFields = {res::IDC_DATE, res::IDC_TIME, res::IDC_FEEDBACK_GAIN, res::IDC_FEEDBACK_PHASE,
                                 res::IDC_FEEDBACK_CHANNELS};

} // namespace

// Most tests build a fixture, reach the page through Open or GoTo, act on its controls and then
// read the fake clock, the fake clipboard and the recorded message boxes.
class TestFeedbackPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterTestResources(); }
    // Several tests set TZ for the whole process. Unsetting it here, which also happens after a
    // failed test, keeps one zone from leaking into the next test.
    void cleanup()
    {
        qunsetenv("TZ");
        // Hidden top-level widgets may remain; a visible one would mean that a test left a window
        // open.
        QVERIFY(QApplication::topLevelWidgets().isEmpty() || AllHidden());
    }

    void straightToTheTabBeforeAnyScan()
    {
        FeedbackFixture fixture;
        QVERIFY(fixture.GoTo(kFeedbackPage));
        // The scan page has not been shown: it holds 0, 0, 0, and refuses in turn.
        QCOMPARE(fixture.m_sheet.BoxTexts(), QStringList({kFeedbackWarning, kScanWarning}));
        QCOMPARE(fixture.m_sheet.Boxes().m_boxes.front().nType, platform::MB_ICONWARNING);
        QCOMPARE(fixture.m_sheet.Sheet()->GetActiveIndex(), kSettingsPage);
        // The values are checked before the clock is read, so a refusal costs no reading.
        QCOMPARE(fixture.m_pClock->GetReadings(), 0);
        for (int nID : kShownFields)
            QVERIFY(fixture.Text(nID).isEmpty());
    }

    void opensOnlyAfterAScanAttempt_data()
    {
        QTest::addColumn<int>("nChannels");
        QTest::addColumn<int>("nGain");
        QTest::addColumn<int>("nPhase");
        QTest::addColumn<bool>("bAccepted");
        // With no channels, a slider at 0 or at 100 does not count as moved. Any other position
        // within 0 to 200 does, and so does a single channel whatever the sliders show.
        QTest::newRow("sliders untouched") << 0 << 100 << 100 << false;
        QTest::newRow("gain at 0, phase untouched") << 0 << 0 << 100 << false;
        QTest::newRow("phase at 0, gain untouched") << 0 << 100 << 0 << false;
        QTest::newRow("gain moved by one") << 0 << 101 << 100 << true;
        QTest::newRow("phase moved") << 0 << 100 << 37 << true;
        QTest::newRow("a channel, sliders at 0") << 1 << 0 << 0 << true;
        QTest::newRow("a channel, sliders untouched") << 1 << 100 << 100 << true;
        QTest::newRow("a channel, sliders at the top") << 1 << 200 << 200 << true;
        // The last accepted channel count; the next row is one above it. Its sliders stand at
        // moved positions, so the count alone causes the refusal.
        QTest::newRow("50 channels") << 50 << 100 << 100 << true;
        QTest::newRow("51 channels") << 51 << 120 << 80 << false;
        // From here on one value per row is out of range, while the others would pass by
        // themselves.
        QTest::newRow("gain 201") << 1 << 201 << 100 << false;
        QTest::newRow("phase 201") << 1 << 100 << 201 << false;
        QTest::newRow("negative channels") << -1 << 120 << 80 << false;
        QTest::newRow("negative gain") << 1 << -1 << 100 << false;
        QTest::newRow("negative phase") << 1 << 100 << -1 << false;
    }

    void opensOnlyAfterAScanAttempt()
    {
        QFETCH(int, nChannels);
        QFETCH(int, nGain);
        QFETCH(int, nPhase);
        QFETCH(bool, bAccepted);
        FeedbackFixture fixture;
        // An earlier accepted visit filled the fields; a refusal must leave every one of them alone.
        QVERIFY(fixture.Open());
        fixture.Fill(QStringLiteral("EnBW"), QStringLiteral("2"));
        // Leaving is needed so that the later GoTo is a change of tab and activates the page
        // again.
        QVERIFY(fixture.GoTo(kSettingsPage));
        // An hour on, so a refused activation that refreshed the date or time anyway would change
        // the fields.
        fixture.m_pClock->Set(kLastSecondOfTheYear + 3600);
        QStringList before;
        for (int nID : kShownFields)
            before << fixture.Text(nID);

        fixture.SetScan(nChannels, nGain, nPhase);
        // The refused rows expect one box and the scan page as the end point. The first test does
        // not set this flag, and there the scan page refuses as well.
        fixture.m_sheet.Sheet()->m_bAdapterTested = true;
        QVERIFY(fixture.GoTo(kFeedbackPage));

        if (bAccepted) {
            QVERIFY(fixture.m_sheet.Boxes().m_boxes.empty());
            QCOMPARE(fixture.m_sheet.Sheet()->GetActiveIndex(), kFeedbackPage);
            QCOMPARE(fixture.Text(res::IDC_FEEDBACK_GAIN), QString::number(nGain));
            QCOMPARE(fixture.Text(res::IDC_FEEDBACK_PHASE), QString::number(nPhase));
            QCOMPARE(fixture.Text(res::IDC_FEEDBACK_CHANNELS), QString::number(nChannels));
        } else {
            QCOMPARE(fixture.m_sheet.BoxTexts(), QStringList{kFeedbackWarning});
            QCOMPARE(fixture.m_sheet.Boxes().m_boxes.front().nType, platform::MB_ICONWARNING);
            QCOMPARE(fixture.m_sheet.Sheet()->GetActiveIndex(), kScanPage);
            QStringList after;
            for (int nID : kShownFields)
                after << fixture.Text(nID);
            QCOMPARE(after, before);
            // The one reading belongs to the first, accepted visit.
            QCOMPARE(fixture.m_pClock->GetReadings(), 1);
        }
        // The user's own fields and the button are never touched by an activation.
        QCOMPARE(fixture.Text(res::IDC_UTILITY), QStringLiteral("EnBW"));
        QCOMPARE(fixture.Text(res::IDC_QUALITY), QStringLiteral("2"));
        QVERIFY(fixture.CopyEnabled());
    }

    void screenReadersCanReadButNotEditTheShownFields()
    {
        FeedbackFixture fixture;
        QVERIFY(fixture.Open());
        // A copy, so that adding the user's two fields leaves the shared list alone.
        QList<int> fields = kShownFields;
        fields << res::IDC_UTILITY << res::IDC_QUALITY;
        for (int nID : fields) {
            // Asks the interface a screen reader would use, so the states and texts compared are
            // those reported to it and not the widget's own properties.
            QAccessibleInterface* pField = QAccessible::queryAccessibleInterface(fixture.Item(nID));
            const bool bShown = kShownFields.contains(nID);
            QCOMPARE(pField->state().editable, !bShown);
            QCOMPARE(pField->state().readOnly, bShown);
            QAccessibleTextInterface* pText = pField->textInterface();
            QVERIFY(pText);
            QCOMPARE(pText->text(0, pText->characterCount()), fixture.Text(nID));
            QCOMPARE(pField->text(QAccessible::Value), fixture.Text(nID));
        }
        // What is shown can be selected, to copy it, as with the mouse.
        QAccessibleTextInterface* pGain = QAccessible::queryAccessibleInterface(fixture.Item(res::IDC_FEEDBACK_GAIN))->textInterface();
        // The end offset is exclusive: 1 to 3 of "120" selects "20".
        pGain->setSelection(0, 1, 3);
        QCOMPARE(fixture.Item(res::IDC_FEEDBACK_GAIN)->selectedText(), QStringLiteral("20"));
        int nStart = -1, nEnd = -1;
        pGain->selection(0, &nStart, &nEnd);
        QCOMPARE(std::pair(nStart, nEnd), std::pair(1, 3));
        // Selecting through the interface must leave the text itself unchanged.
        QCOMPARE(fixture.Text(res::IDC_FEEDBACK_GAIN), QStringLiteral("120"));
    }

    void dateAndTimeFromOneReadingInTheUsersZone_data()
    {
        QTest::addColumn<QByteArray>("tz");
        QTest::addColumn<qint64>("nTime");
        QTest::addColumn<QString>("strDate");
        QTest::addColumn<QString>("strTime");
        // A POSIX zone rule, where the sign counts hours west of Greenwich: CET-1 is one hour
        // ahead of UTC. Summer time runs from the last Sunday in March to the last Sunday in
        // October, so no zone database is needed.
        const QByteArray berlin = "CET-1CEST,M3.5.0,M10.5.0/3";
        QTest::newRow("UTC, the last second of the year") << QByteArray("UTC0") << qint64(kLastSecondOfTheYear)
                                                          << "2026-12-31" << "23:59:59";
        QTest::newRow("Berlin: that instant is the new year") << berlin << qint64(kLastSecondOfTheYear)
                                                              << "2027-01-01" << "00:59:59";
        // 22:59:59 UTC plus one hour is 23:59:59, one second before the date changes in Berlin.
        QTest::newRow("Berlin, just before local midnight") << berlin << qint64(kLastSecondOfTheYear - 3600)
                                                            << "2026-12-31" << "23:59:59";
        QTest::newRow("Berlin in summer time") << berlin << qint64(1782907200) << "2026-07-01" << "14:00:00";
        // 5401 seconds after 23:59:59 is 01:30:00 UTC on 1 January. The zone lies three hours
        // behind, which gives 22:30:00 on the day before.
        QTest::newRow("west of Greenwich: still the old year") << QByteArray("<-03>3")
                                                               << qint64(kLastSecondOfTheYear + 5401)
                                                               << "2026-12-31" << "22:30:00";
        // Half of the largest 64-bit time lies billions of years ahead, more than the int year of
        // a std::tm can hold, so the conversion fails. The page still opens, with both fields
        // empty.
        QTest::newRow("beyond what local time can hold: empty fields")
            << QByteArray("UTC0") << qint64(std::numeric_limits<std::time_t>::max() / 2) << "" << "";
    }

    void dateAndTimeFromOneReadingInTheUsersZone()
    {
        QFETCH(QByteArray, tz);
        QFETCH(qint64, nTime);
        QFETCH(QString, strDate);
        QFETCH(QString, strTime);
        // Has to come before the page is opened, since the activation turns the time into local
        // date and time.
        qputenv("TZ", tz);
        FeedbackFixture fixture;
        fixture.m_pClock->Set(static_cast<std::time_t>(nTime));
        // A second reading would already be a second later, across midnight in the first rows.
        fixture.m_pClock->SetStepPerReading(1);
        QVERIFY(fixture.Open());
        // Date and time come from the same reading. Two readings around midnight could pair the
        // old date with the new time.
        QCOMPARE(fixture.m_pClock->GetReadings(), 1);
        QCOMPARE(fixture.Text(res::IDC_DATE), strDate);
        QCOMPARE(fixture.Text(res::IDC_TIME), strTime);
    }

    void dateAndTimeStandStillUntilThePageIsEnteredAgain()
    {
        qputenv("TZ", "UTC0");
        FeedbackFixture fixture;
        QVERIFY(fixture.Open());
        // 61 seconds after 23:59:59 is 00:01:00 on the next day, so both fields would change if
        // they were refreshed.
        fixture.m_pClock->Set(kLastSecondOfTheYear + 61);
        // Runs the event loop for 50 ms, which gives a pending event or short timer the chance to
        // update the fields.
        QTest::qWait(50);
        fixture.Fill(QStringLiteral("EnBW"), QStringLiteral("1"));
        QCOMPARE(fixture.Text(res::IDC_DATE), QStringLiteral("2026-12-31"));
        QCOMPARE(fixture.Text(res::IDC_TIME), QStringLiteral("23:59:59"));

        QVERIFY(fixture.GoTo(kSettingsPage));
        fixture.SetScan(4, 150, 20);
        QVERIFY(fixture.GoTo(kFeedbackPage));
        // One reading per accepted entry: neither the wait nor the typing in between took another.
        QCOMPARE(fixture.m_pClock->GetReadings(), 2);
        QCOMPARE(fixture.Text(res::IDC_DATE), QStringLiteral("2027-01-01"));
        QCOMPARE(fixture.Text(res::IDC_TIME), QStringLiteral("00:01:00"));
        QCOMPARE(fixture.Text(res::IDC_FEEDBACK_CHANNELS), QStringLiteral("4"));
        QCOMPARE(fixture.Text(res::IDC_FEEDBACK_GAIN), QStringLiteral("150"));
        QCOMPARE(fixture.Text(res::IDC_FEEDBACK_PHASE), QStringLiteral("20"));
    }

    void copyNeedsBothFields_data()
    {
        QTest::addColumn<QString>("strUtility");
        QTest::addColumn<QString>("strQuality");
        QTest::addColumn<bool>("bEnabled");
        QTest::newRow("neither") << "" << "" << false;
        QTest::newRow("utility only") << "EnBW" << "" << false;
        QTest::newRow("quality only") << "" << "2" << false;
        QTest::newRow("both") << "EnBW" << "2" << true;
        // The check is for an empty field, not for a meaningful one: three blanks are enough.
        QTest::newRow("a utility of blanks counts") << "   " << "2" << true;
    }

    void copyNeedsBothFields()
    {
        QFETCH(QString, strUtility);
        QFETCH(QString, strQuality);
        QFETCH(bool, bEnabled);
        FeedbackFixture fixture;
        QVERIFY(fixture.Open());
        // On a first opening both fields are empty, so the button starts disabled.
        QVERIFY(!fixture.CopyEnabled());
        fixture.Fill(strUtility, strQuality);
        QCOMPARE(fixture.CopyEnabled(), bEnabled);
    }

    void emptyingEitherFieldDisablesCopy_data()
    {
        QTest::addColumn<int>("nEmptied");
        QTest::newRow("utility") << int(res::IDC_UTILITY);
        QTest::newRow("quality") << int(res::IDC_QUALITY);
    }

    void emptyingEitherFieldDisablesCopy()
    {
        QFETCH(int, nEmptied);
        FeedbackFixture fixture;
        QVERIFY(fixture.Open());
        // Both texts are longer than one character, so the Backspace below shortens either field
        // without emptying it.
        fixture.Fill(QStringLiteral("EnBW"), QStringLiteral("12"));
        QVERIFY(fixture.CopyEnabled());
        QLineEdit* pEdit = fixture.Item(nEmptied);
        QTest::keyClick(pEdit, Qt::Key_Backspace);
        QVERIFY(fixture.CopyEnabled());
        pEdit->selectAll();
        QTest::keyClick(pEdit, Qt::Key_Delete);
        QVERIFY(!fixture.CopyEnabled());
        // A digit, because the same keys go to either field and the quality field accepts nothing
        // else.
        QTest::keyClicks(pEdit, QStringLiteral("3"));
        QVERIFY(fixture.CopyEnabled());
    }

    void qualityTakesDigitsOnly_data()
    {
        QTest::addColumn<QString>("strInput");
        QTest::addColumn<bool>("bPaste");
        QTest::addColumn<QString>("strResult");
        // Typed characters are judged one by one: the letter, the sign and the blank are dropped
        // and 1, 2 and 3 stay.
        QTest::newRow("typed digits and others") << "1a2-3 " << false << "123";
        QTest::newRow("pasted digits") << "0099" << true << "0099";
        // A paste is judged as a whole: one wrong character and nothing of it is taken, not even
        // the leading digits.
        QTest::newRow("pasted with a letter") << "12a" << true << "";
        QTest::newRow("pasted with a blank") << " 3" << true << "";
        QTest::newRow("pasted with a sign") << "-3" << true << "";
        // An Arabic-Indic three. It is a digit to Unicode, so a test for digits in general would
        // let it through.
        QTest::newRow("pasted digits of another script") << QStringLiteral("\u0663") << true << "";
        // The paste is cut at its first line break before it is checked. That is why "12" is
        // accepted here, while in the last row "3a" is left over and refused.
        QTest::newRow("pasted digits, then a line break") << "12\r\n" << true << "12";
        QTest::newRow("pasted letters on the second line") << "3\r\nzwei" << true << "3";
        QTest::newRow("pasted line break first") << "\n5" << true << "";
        QTest::newRow("pasted letter before the break") << "3a\n4" << true << "";
    }

    void qualityTakesDigitsOnly()
    {
        QFETCH(QString, strInput);
        QFETCH(bool, bPaste);
        QFETCH(QString, strResult);
        FeedbackFixture fixture;
        QVERIFY(fixture.Open());
        QLineEdit* pQuality = fixture.Item(res::IDC_QUALITY);
        if (bPaste) {
            // The field pastes from the application's clipboard, not from the fake one, which
            // serves the page's copy button.
            QGuiApplication::clipboard()->setText(strInput);
            QTest::keyClick(pQuality, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(pQuality, strInput);
        }
        QCOMPARE(pQuality->text(), strResult);
    }

    // A single-line field takes a pasted text up to its first line break, so no paste adds a line to
    // the report or forges one of its labels.
    void pastedUtilityKeepsItsFirstLine_data()
    {
        QTest::addColumn<QString>("strTyped");
        QTest::addColumn<QString>("strPasted");
        QTest::addColumn<QString>("strKept");
        // As many characters as the field takes, each of them two bytes in UTF-8.
        const QString strLongest(32767, u'ü');
        QTest::newRow("CR LF") << "" << "Stadtwerke Süd\r\nEVU:\tgefälscht\r\n" << "Stadtwerke Süd";
        QTest::newRow("LF") << "" << "EnBW\nQualität:\t1" << "EnBW";
        QTest::newRow("CR") << "" << "EnBW\r###### END ZELTA-Dataset ######" << "EnBW";
        // U+2028 and U+2029 are line breaks as well, although neither is a control character like
        // CR or LF.
        QTest::newRow("line separator") << "" << QStringLiteral("EnBW\u2028Kanäle:\t32") << "EnBW";
        QTest::newRow("paragraph separator") << "" << QStringLiteral("EnBW\u2029") << "EnBW";
        // Nothing stands before the break, so the paste adds nothing and the typed text remains.
        QTest::newRow("line break first") << "Netz " << "\r\nEVU:\tgefälscht" << "Netz ";
        QTest::newRow("after typed text") << "Netz" << " Süd\nNord" << "Netz Süd";
        QTest::newRow("no line break") << "" << "Überlandwerk Süd" << "Überlandwerk Süd";
        QTest::newRow("tab kept") << "" << "Netz\tSüd" << "Netz\tSüd";
        // The text before the break just fits, so neither the cut nor the length limit may cost a
        // character. In the next row the limit drops "abc", and the break beyond it must do no
        // harm.
        QTest::newRow("32,767 characters, then a break") << "" << strLongest + "\r\nX" << strLongest;
        QTest::newRow("break beyond 32,767 characters") << "" << strLongest + "abc\r\nX" << strLongest;
    }

    void pastedUtilityKeepsItsFirstLine()
    {
        QFETCH(QString, strTyped);
        QFETCH(QString, strPasted);
        QFETCH(QString, strKept);
        qputenv("TZ", "UTC0");
        FeedbackFixture fixture;
        QVERIFY(fixture.Open());
        QLineEdit* pUtility = fixture.Item(res::IDC_UTILITY);
        // Typed texts are plain ASCII, as key clicks can't produce umlauts; those come in with the
        // pasted part.
        QTest::keyClicks(pUtility, strTyped);
        QGuiApplication::clipboard()->setText(strPasted);
        QTest::keyClick(pUtility, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(pUtility->text(), strKept);
        // The cursor stands behind the text that was kept, so the user can go on typing there.
        QCOMPARE(pUtility->cursorPosition(), strKept.size());

        // The empty first argument adds nothing to the utility, and the quality makes the copy
        // button available.
        fixture.Fill({}, QStringLiteral("2"));
        fixture.Copy();
        const QByteArray report = QByteArray::fromStdString(fixture.m_pClipboard->m_strContent);
        QCOMPARE(report, Report({"2026-12-31", "23:59:59", "120", "80", "3", strKept, "2"}));
        // Nine line ends for nine lines: a break that slipped in through the paste would raise the
        // count, whatever the text around it.
        QCOMPARE(report.count('\n'), 9);
        QCOMPARE(report.count('\r'), 9);
    }

    // The cut paste is one step of the field's undo history, as any paste: Ctrl+Z takes it back
    // alone (the selection it replaced comes back), the typing before it stays undoable, and redo
    // brings the cut paste back.
    void undoTakesBackACutPasteAlone_data()
    {
        QTest::addColumn<int>("nID");
        QTest::addColumn<QString>("strTyped");
        QTest::addColumn<bool>("bSelectAll");
        QTest::addColumn<QString>("strPasted");
        QTest::addColumn<QString>("strPastedAs");
        const int nUtility = res::IDC_UTILITY;
        const int nQuality = res::IDC_QUALITY;
        QTest::newRow("after typed text") << nUtility << "Netz" << false << " Süd\r\nNord" << "Netz Süd";
        QTest::newRow("over a selection") << nUtility << "Nord" << true << "Süd\nWest" << "Süd";
        // The part before the break is empty, but the paste still replaces the selection, so the
        // field ends up empty. Undo has to bring "Nord" back, selected.
        QTest::newRow("a line break first, over a selection") << nUtility << "Nord" << true << "\nWest" << "";
        QTest::newRow("a line separator") << nUtility << "EVU" << false << QStringLiteral(" Ost\u2028Kanäle:\t32")
                                          << "EVU Ost";
        QTest::newRow("digits") << nQuality << "1" << false << "2\r\n3" << "12";
        // An ordinary paste without a cut, held to the same expectations as the rows above.
        QTest::newRow("no line break, for comparison") << nUtility << "Netz" << false << " Süd" << "Netz Süd";
    }

    void undoTakesBackACutPasteAlone()
    {
        QFETCH(int, nID);
        QFETCH(QString, strTyped);
        QFETCH(bool, bSelectAll);
        QFETCH(QString, strPasted);
        QFETCH(QString, strPastedAs);
        FeedbackFixture fixture;
        QVERIFY(fixture.Open());
        QLineEdit* pEdit = fixture.Item(nID);
        QTest::keyClicks(pEdit, strTyped);
        if (bSelectAll)
            pEdit->selectAll();
        QGuiApplication::clipboard()->setText(strPasted);
        QTest::keyClick(pEdit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(pEdit->text(), strPastedAs);

        // The first undo takes back the paste alone. Where it had replaced a selection, the text
        // returns selected.
        QTest::keyClick(pEdit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(pEdit->text(), strTyped);
        QCOMPARE(pEdit->selectedText(), bSelectAll ? strTyped : QString());
        // The second undo removes the typing. None may be left after it; a further one would mean
        // that the cut had been recorded as an extra step.
        QTest::keyClick(pEdit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(pEdit->text(), QString());
        QVERIFY(!pEdit->isUndoAvailable());
        // Redo goes the other way in the same two steps: first the typed text, then the paste in
        // its cut form.
        pEdit->redo();
        QCOMPARE(pEdit->text(), strTyped);
        pEdit->redo();
        QCOMPARE(pEdit->text(), strPastedAs);
    }

    void copyPutsTheReportAndShowsIt_data()
    {
        QTest::addColumn<QString>("strUtility");
        QTest::addColumn<QString>("strQuality");
        QTest::newRow("plain") << "Stadtwerke München" << "2";
        QTest::newRow("quality 0") << "EnBW" << "0";
        QTest::newRow("quality 99") << "EnBW" << "99";
        QTest::newRow("blanks only") << "   " << "1";
        // Would come out changed if the text were ever used as a printf format or as a pattern for
        // QString::arg. The "\\t" is a backslash and a t, not a tab.
        QTest::newRow("format characters stay as typed") << "%s %1 %n %% \\t %d" << "3";
    }

    void copyPutsTheReportAndShowsIt()
    {
        QFETCH(QString, strUtility);
        QFETCH(QString, strQuality);
        qputenv("TZ", "UTC0");
        FeedbackFixture fixture;
        QVERIFY(fixture.Open());
        fixture.Fill(strUtility, strQuality);
        // Starts as true, so the check below fails too if no box is shown and the callback never
        // runs.
        bool bOpenWhileShown = true;
        fixture.m_sheet.Boxes().m_onShow = [&](const platform::CMessageBoxRecorder::Box&) {
            bOpenWhileShown = fixture.m_pClipboard->IsOpen();
        };
        fixture.Copy();

        const QByteArray report = Report({"2026-12-31", "23:59:59", "120", "80", "3", strUtility, strQuality});
        QCOMPARE(QByteArray::fromStdString(fixture.m_pClipboard->m_strContent), report);
        // The text is allocated before the clipboard is opened, so a lack of memory is noticed
        // before the clipboard is touched.
        QCOMPARE(fixture.m_pClipboard->m_steps,
                 std::vector<Step>({Step::AllocText, Step::Open, Step::Empty, Step::SetText, Step::Close}));
        QCOMPARE(fixture.m_sheet.Boxes().m_boxes.size(), size_t(1));
        const auto& box = fixture.m_sheet.Boxes().m_boxes.front();
        QCOMPARE(box.nType, platform::MB_OK);
        QCOMPARE(box.strText, QStringLiteral("Folgender Text wurde kopiert:\n\n") + QString::fromUtf8(report)
                                  + QStringLiteral("\nBitte fügen Sie ihn in eine E-Mail ein und schicken Sie sie an "
                                                   "feedback@zeltafinder-team.de."));
        // After a success the clipboard is already closed when the box appears, so other programs
        // can use it while the user reads.
        QVERIFY(!bOpenWhileShown);

        // Everything stays as it was, and the user may copy again.
        QCOMPARE(fixture.Text(res::IDC_UTILITY), strUtility);
        QVERIFY(fixture.CopyEnabled());
        // Cleared first, as otherwise the report from the first copy would pass for the result of
        // the second.
        fixture.m_pClipboard->m_strContent.clear();
        fixture.Copy();
        QCOMPARE(QByteArray::fromStdString(fixture.m_pClipboard->m_strContent), report);
    }

    void copyFailuresKeepTheEarlierContent_data()
    {
        QTest::addColumn<Step>("failAt");
        QTest::addColumn<QString>("strMessage");
        QTest::addColumn<bool>("bOpenWhileShown");
        QTest::addColumn<std::vector<Step>>("steps");
        // The steps end where the failure occurs. Close follows just when Open succeeded, so this
        // row and the next have none.
        QTest::newRow("no memory for the text") << Step::AllocText << "Speicherprobleme" << false
                                                << std::vector<Step>{Step::AllocText};
        QTest::newRow("clipboard cannot be opened") << Step::Open << kUnreachable << false
                                                    << std::vector<Step>{Step::AllocText, Step::Open};
        // From here on the clipboard is open when the step fails. The box is shown before Close,
        // hence the true.
        QTest::newRow("clipboard cannot be emptied")
            << Step::Empty << kUnreachable << true
            << std::vector<Step>{Step::AllocText, Step::Open, Step::Empty, Step::Close};
        QTest::newRow("clipboard does not take the text")
            << Step::SetText << kUnreachable << true
            << std::vector<Step>{Step::AllocText, Step::Open, Step::Empty, Step::SetText, Step::Close};
    }

    void copyFailuresKeepTheEarlierContent()
    {
        QFETCH(Step, failAt);
        QFETCH(QString, strMessage);
        QFETCH(bool, bOpenWhileShown);
        QFETCH(std::vector<Step>, steps);
        FeedbackFixture fixture;
        QVERIFY(fixture.Open());
        fixture.Fill(QStringLiteral("EnBW"), QStringLiteral("2"));
        fixture.m_pClipboard->FailAt(failAt);
        // Starts as the opposite of what is expected, so a box that never appears fails the
        // comparison.
        bool bOpen = !bOpenWhileShown;
        fixture.m_sheet.Boxes().m_onShow = [&](const platform::CMessageBoxRecorder::Box&) {
            bOpen = fixture.m_pClipboard->IsOpen();
        };
        fixture.Copy();

        QCOMPARE(fixture.m_sheet.BoxTexts(), QStringList{strMessage});
        QCOMPARE(fixture.m_sheet.Boxes().m_boxes.front().nType, platform::MB_ICONERROR);
        QCOMPARE(bOpen, bOpenWhileShown);
        // Whatever the step that failed, the clipboard must not stay open afterwards, or other
        // programs would be locked out.
        QVERIFY(!fixture.m_pClipboard->IsOpen());
        QCOMPARE(fixture.m_pClipboard->m_steps, steps);
        // Holds for the last row too, where Empty succeeded and just SetText failed.
        QCOMPARE(QString::fromStdString(fixture.m_pClipboard->m_strContent), kEarlier);
    }

    void longestFieldsAreCopiedWhole()
    {
        FeedbackFixture fixture;
        QVERIFY(fixture.Open());
        // The edits' limit, as the user can paste it.
        const QString strUtility(32767, u'ü');
        // setText cuts at the field's maximum length, so the three extra letters are dropped.
        fixture.Item(res::IDC_UTILITY)->setText(strUtility + QStringLiteral("abc"));
        fixture.Item(res::IDC_QUALITY)->setText(QString(32767, u'9'));
        QCOMPARE(fixture.Text(res::IDC_UTILITY), strUtility);
        fixture.Copy();
        // Date and time are taken from the page because this test sets no TZ, so they depend on
        // the machine's zone.
        const QByteArray report = Report({fixture.Text(res::IDC_DATE), fixture.Text(res::IDC_TIME), "120", "80", "3",
                                          strUtility, QString(32767, u'9')});
        QCOMPARE(QByteArray::fromStdString(fixture.m_pClipboard->m_strContent), report);
    }

    void realClipboardReadsBackTheReport()
    {
        qputenv("TZ", "UTC0");
        FeedbackFixture fixture;
        // Replaces the fake for this test, so m_pClipboard must not be used from here on. The
        // clock stays fake, which keeps date and time predictable.
        platform::InstallClipboard(std::make_unique<platform::CQtClipboard>());
        QVERIFY(fixture.Open());
        fixture.Fill(QStringLiteral("Überlandwerk"), QStringLiteral("4"));
        fixture.Copy();

        const QByteArray report = Report({"2026-12-31", "23:59:59", "120", "80", "3", "Überlandwerk", "4"});
        const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
        QVERIFY(pData->hasText());
        // UTF-8, carriage return and line feed kept, no zero byte after the last line.
        QCOMPARE(pData->data(QStringLiteral("text/plain")), report);
        QCOMPARE(fixture.m_sheet.BoxTexts().size(), 1);
        QVERIFY(fixture.m_sheet.Boxes().m_boxes.front().strText.startsWith(QStringLiteral("Folgender Text wurde kopiert:")));
    }

    void realClipboardSteps()
    {
        platform::CQtClipboard clipboard;
        QClipboard* pSystem = QGuiApplication::clipboard();
        pSystem->setText(kEarlier);
        // Nothing is put on a clipboard that was not opened, and it is one user's at a time.
        QVERIFY(!clipboard.SetText("nicht geöffnet"));
        QVERIFY(!clipboard.Empty());
        QVERIFY(clipboard.Open());
        // A second Open fails while the first is in force; Close makes it possible again, as the
        // last lines check.
        QVERIFY(!clipboard.Open());
        QVERIFY(clipboard.Empty());
        QCOMPARE(pSystem->text(), kEarlier); // emptying alone loses nothing
        // Accepted now, after Open and Empty; the same call failed before the clipboard was
        // opened.
        QVERIFY(clipboard.SetText("Zeile\r\nKanäle:\t3\r\n"));
        clipboard.Close();
        QCOMPARE(pSystem->text(), QStringLiteral("Zeile\r\nKanäle:\t3\r\n"));
        QVERIFY(clipboard.Open());
        clipboard.Close();
    }

    void realClipboardCountsOnlyWhatReadsBack_data()
    {
        QTest::addColumn<QString>("strTakenBy");
        QTest::addColumn<bool>("bSet");
        QTest::newRow("kept") << QString() << true;
        QTest::newRow("taken by another program") << QStringLiteral("fremder Text") << false;
        // What counts is the text found on the clipboard afterwards, not who put it there.
        QTest::newRow("taken, but the same text") << QStringLiteral("Kanäle:\t3\r\n") << true;
    }
    // Qt reports no failure of its own: only the read-back tells a text that did not stay.
    void realClipboardCountsOnlyWhatReadsBack()
    {
        QFETCH(QString, strTakenBy);
        QFETCH(bool, bSet);
        QClipboard* pSystem = QGuiApplication::clipboard();
        pSystem->setText(kEarlier);
        // The setText in the handler raises dataChanged again; without this flag the handler would
        // keep calling itself.
        bool bTaken = false;
        // Another program that takes the clipboard over as soon as anything is put on it.
        const QMetaObject::Connection taker = connect(pSystem, &QClipboard::dataChanged, this, [&] {
            if (!strTakenBy.isEmpty() && !bTaken) {
                bTaken = true;
                pSystem->setText(strTakenBy);
            }
        });
        // The handler holds references to locals of this function, while the system clipboard and
        // the test object live on. Disconnecting by guard also covers the early return of a failed
        // check.
        const auto untake = qScopeGuard([&] { disconnect(taker); });
        platform::CQtClipboard clipboard;
        QVERIFY(clipboard.Open());
        QCOMPARE(clipboard.SetText("Kanäle:\t3\r\n"), bSet);
        clipboard.Close();
        // Confirms that the takeover happened in the rows that name a text, so that their result
        // is not reached without it.
        QCOMPARE(bTaken, !strTakenBy.isEmpty());
    }

private:
    static bool AllHidden()
    {
        const QWidgetList widgets = QApplication::topLevelWidgets();
        return std::none_of(widgets.begin(), widgets.end(), [](const QWidget* p) { return p->isVisible(); });
    }
};

ZF_TEST_MAIN(TestFeedbackPage)
#include "tst_feedbackpage.moc"
