// The sheet's keys: the four page keys reach the sheet before any control and go through the pages'
// refusals; Enter presses the focused push button, and leaves every other control alone.
#include "tests/support/RefusalTexts.h"
#include "tests/support/SheetFixture.h"
#include "tests/support/TestMain.h"

#include "pages/play/PlayPage.h"
#include "pages/scan/ScanPage.h"
#include "platform/testing/FakeClipboard.h"
#include "platform/machine/Clipboard.h"
#include "platform/win/ControlWidget.h"
#include "platform/win/SheetKeys.h"
#include "res/resource.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QTabBar>
#include <QTest>

namespace {

// A key as the desktop delivers it: on X11 and Wayland, Shift+Tab arrives as Backtab with Shift held.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
// These four are reused by name in the refusal and tab-row tests, and through kPageKeys in the
// tests that run every page key. kCtrlShiftTab has to be Backtab with both modifiers to match what
// the desktop sends.
const Key kCtrlTab{Qt::Key_Tab, Qt::ControlModifier};
const Key kCtrlPageDown{Qt::Key_PageDown, Qt::ControlModifier};
const Key kCtrlShiftTab{Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier};
const Key kCtrlPageUp{Qt::Key_PageUp, Qt::ControlModifier};

// The four page keys, each with the page it leads to from nPage: the next one, or the previous one,
// round the ends.
struct PageKey {
    // Only goes into the names of data rows, so that a failure names the key.
    const char* pszName;
    Key key;
    // True for a step to the next page, false for one to the previous page; PageAfter turns it
    // into a page number.
    bool bForward;
};
const PageKey kPageKeys[] = {{"Ctrl+Tab", kCtrlTab, true},
                             {"Ctrl+PageDown", kCtrlPageDown, true},
                             {"Ctrl+Shift+Tab", kCtrlShiftTab, false},
                             {"Ctrl+PageUp", kCtrlPageUp, false}};
// Works out the expected page independently of the sheet's own code. It relies on the pages being
// numbered 0 to 3 in tab order.
int PageAfter(int nPage, const PageKey& key)
{
    // Going back adds 3 instead of subtracting 1, because % in C++ keeps the sign of a negative
    // left side: from page 0, (0 + 3) % 4 is 3, while (0 - 1) % 4 would be -1. Forward from page
    // 3, (3 + 1) % 4 is 0.
    return key.bForward ? (nPage + 1) % 4 : (nPage + 3) % 4;
}

// Sends press and release straight to pWidget, whether or not it has the focus. Tests about the
// focused control therefore set the focus and wait for it first.
void Press(QWidget* pWidget, const Key& key)
{
    QTest::keyClick(pWidget, key.key, key.modifiers);
}

// A sheet on which every page opens at once.
void OpenEveryPage(const SheetFixture& fixture)
{
    // Sets the results of a card test and a channel scan by hand, so neither has to run. Without
    // them the pages answer a move with the warnings that
    // refusedKeyMoveShowsTheWarningThenGoesBack expects.
    fixture.Sheet()->m_bAdapterTested = true;
    fixture.Sheet()->m_bChannelFound = true;
    fixture.Scan().m_nChannels = 1;
}

// Finds a control by its resource ID within one page. It does not switch to that page: callers
// make it the active one first, so that the control can take the focus.
QWidget* Control(const SheetFixture& fixture, int nPage, int nID)
{
    return platform::FindDlgItem(fixture.Sheet()->GetPage(nPage)->GetSafeHwnd(), nID);
}

} // namespace

// Lets Key be the type of a data column, since addColumn and QFETCH handle values through Qt's
// meta types. The macro specialises a Qt template, so it stands at global scope, after the unnamed
// namespace that defines Key.
Q_DECLARE_METATYPE(Key)

class TestSheetKeys : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first test, so the resources are registered by the time any fixture
    // builds a sheet.
    void initTestCase() { RegisterTestResources(); }
    // Runs after every data row. The fixtures are locals of the test functions, so their windows
    // must be gone by now, even when a failed check returned early; a top-level widget left behind
    // fails the row.
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    // Each row gives a key, its modifiers and the step expected from PageStep: +1 for the next
    // page, -1 for the previous one, 0 for a key that is not a page key.
    void eachPageKeyHasOneBinding_data()
    {
        QTest::addColumn<int>("nKey");
        QTest::addColumn<int>("nModifiers");
        QTest::addColumn<int>("nStep");
        // Plain ints, because a value streamed into a row must have exactly the type of its
        // column; the combinations made with | stay ints as well.
        const int ctrl = Qt::ControlModifier;
        const int shift = Qt::ShiftModifier;
        const int keypad = Qt::KeypadModifier;
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << ctrl << +1;
        QTest::newRow("Ctrl+PageDown") << int(Qt::Key_PageDown) << ctrl << +1;
        // Keys of the keypad carry KeypadModifier besides Ctrl, so a plain comparison of the
        // modifiers with Ctrl would miss them.
        QTest::newRow("Ctrl+PageDown on the keypad") << int(Qt::Key_PageDown) << (ctrl | keypad) << +1;
        // This row and the next two are the same key combination in three spellings. Backtab
        // counts as backward with or without Shift, and Tab turns backward when Shift is held.
        QTest::newRow("Ctrl+Shift+Tab as X11 sends it") << int(Qt::Key_Backtab) << (ctrl | shift) << -1;
        QTest::newRow("Ctrl+Shift+Tab as Backtab without Shift") << int(Qt::Key_Backtab) << ctrl << -1;
        QTest::newRow("Ctrl+Shift+Tab as Tab with Shift") << int(Qt::Key_Tab) << (ctrl | shift) << -1;
        QTest::newRow("Ctrl+PageUp") << int(Qt::Key_PageUp) << ctrl << -1;
        QTest::newRow("Ctrl+PageUp on the keypad") << int(Qt::Key_PageUp) << (ctrl | keypad) << -1;
        // From here on the step is 0. Ctrl is required, and an additional Alt or Meta cancels the
        // binding.
        QTest::newRow("Tab alone moves the focus") << int(Qt::Key_Tab) << 0 << 0;
        QTest::newRow("Shift+Tab alone") << int(Qt::Key_Backtab) << shift << 0;
        QTest::newRow("PageDown alone is the slider's") << int(Qt::Key_PageDown) << 0 << 0;
        QTest::newRow("Shift+PageUp") << int(Qt::Key_PageUp) << shift << 0;
        QTest::newRow("Ctrl+Alt+Tab") << int(Qt::Key_Tab) << (ctrl | int(Qt::AltModifier)) << 0;
        // Shift reverses Tab but not the paging keys: with Ctrl+Shift, PageDown and PageUp are no
        // page keys at all.
        QTest::newRow("Ctrl+Shift+PageDown") << int(Qt::Key_PageDown) << (ctrl | shift) << 0;
        QTest::newRow("Ctrl+Shift+PageUp") << int(Qt::Key_PageUp) << (ctrl | shift) << 0;
        QTest::newRow("Ctrl+Alt+PageUp") << int(Qt::Key_PageUp) << (ctrl | int(Qt::AltModifier)) << 0;
        QTest::newRow("Ctrl+Meta+Tab") << int(Qt::Key_Tab) << (ctrl | int(Qt::MetaModifier)) << 0;
        QTest::newRow("Ctrl+Alt+Shift+Tab as Backtab") << int(Qt::Key_Backtab) << (ctrl | shift | int(Qt::AltModifier))
                                                       << 0;
    }

    void eachPageKeyHasOneBinding()
    {
        QFETCH(int, nKey);
        QFETCH(int, nModifiers);
        QFETCH(int, nStep);
        // The event is built by hand and passed directly to PageStep. No sheet or window takes
        // part, so a failure here lies in the mapping of keys and not in their delivery.
        const QKeyEvent key(QEvent::KeyPress, nKey, Qt::KeyboardModifiers(nModifiers));
        QCOMPARE(platform::CSheetKeys::PageStep(key), nStep);
    }

    void enterIsReturnOrTheKeypadsEnter_data()
    {
        QTest::addColumn<int>("nKey");
        QTest::addColumn<int>("nModifiers");
        QTest::addColumn<bool>("bEnter");
        QTest::newRow("Return") << int(Qt::Key_Return) << 0 << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
        QTest::newRow("Alt+Return") << int(Qt::Key_Return) << int(Qt::AltModifier) << false;
        QTest::newRow("Meta+Return") << int(Qt::Key_Return) << int(Qt::MetaModifier) << false;
        // Shift is ignored for Enter, while Ctrl, Alt and Meta each make it something else.
        QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << true;
        // The keypad flag must not hide the Ctrl that comes with it.
        QTest::newRow("Ctrl+keypad Enter") << int(Qt::Key_Enter) << int(Qt::ControlModifier | Qt::KeypadModifier)
                                           << false;
        QTest::newRow("Space") << int(Qt::Key_Space) << 0 << false;
    }

    void enterIsReturnOrTheKeypadsEnter()
    {
        QFETCH(int, nKey);
        QFETCH(int, nModifiers);
        QFETCH(bool, bEnter);
        const QKeyEvent key(QEvent::KeyPress, nKey, Qt::KeyboardModifiers(nModifiers));
        QCOMPARE(platform::CSheetKeys::IsEnter(key), bEnter);
    }

    // Crosses every page with every page key: 4 pages by 4 keys give 16 rows, including the wraps
    // at both ends.
    void pageKeysMoveFromEveryPage_data()
    {
        QTest::addColumn<int>("nPage");
        QTest::addColumn<Key>("key");
        QTest::addColumn<int>("nExpected");
        for (int nPage = kSettingsPage; nPage <= kFeedbackPage; ++nPage) {
            for (const PageKey& key : kPageKeys)
                QTest::addRow("page %d, %s", nPage, key.pszName) << nPage << key.key << PageAfter(nPage, key);
        }
    }

    void pageKeysMoveFromEveryPage()
    {
        QFETCH(int, nPage);
        QFETCH(Key, key);
        QFETCH(int, nExpected);
        SheetFixture fixture;
        OpenEveryPage(fixture);
        // The window has to be active first, as QApplication::focusWidget() returns null while no
        // window of the program has the keyboard focus.
        QVERIFY(fixture.Activate());
        QVERIFY(fixture.Sheet()->SetActivePage(nPage));
        // The focus is on the page's first control, as after any change of page.
        QWidget* pFocus = QApplication::focusWidget();
        QVERIFY(pFocus && fixture.Sheet()->GetPage(nPage)->GetSafeHwnd()->isAncestorOf(pFocus));

        // The key goes to a control inside the page, not to the sheet's window, so the sheet has
        // to pick it up on the way.
        Press(pFocus, key);
        QVERIFY(Settle());

        // The sheet's page number and the selected tab are checked separately, since the two have
        // to move together. The focus must also have followed to the new page, and an empty box
        // list shows that no page refused.
        QCOMPARE(fixture.Sheet()->GetActiveIndex(), nExpected);
        QCOMPARE(fixture.Sheet()->GetTabControl()->currentIndex(), nExpected);
        QVERIFY(fixture.Sheet()->GetPage(nExpected)->GetSafeHwnd()->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(fixture.Boxes().m_boxes.empty());
    }

    void pageKeysReachTheSheetBeforeTheFocusedControl_data()
    {
        QTest::addColumn<int>("nPage");
        QTest::addColumn<int>("nControl");
        QTest::addColumn<Key>("key");
        QTest::addColumn<int>("nExpected");
        // Name for the row, page and control ID. The sliders, the list and the text fields each
        // have some use of their own for keys such as PageDown, which is what makes them worth
        // trying; 5 controls by 4 keys give 20 rows.
        const std::tuple<const char*, int, int> controls[] = {
            {"gain slider", kScanPage, res::IDC_GAIN},       {"phase slider", kScanPage, res::IDC_PHASE},
            {"card list", kSettingsPage, res::IDC_ADAPTER},  {"cable length", kSettingsPage, res::IDC_CABLE_LENGTH},
            {"utility field", kFeedbackPage, res::IDC_UTILITY}};
        for (const auto& [pszControl, nPage, nID] : controls) {
            for (const PageKey& key : kPageKeys)
                QTest::addRow("%s, %s", pszControl, key.pszName) << nPage << nID << key.key << PageAfter(nPage, key);
        }
    }

    void pageKeysReachTheSheetBeforeTheFocusedControl()
    {
        QFETCH(int, nPage);
        QFETCH(int, nControl);
        QFETCH(Key, key);
        QFETCH(int, nExpected);
        SheetFixture fixture;
        OpenEveryPage(fixture);
        fixture.Scan().m_lstFiles.AddTail(QStringLiteral(ZF_FIXTURES "/blue.wmv"));
        QVERIFY(fixture.Activate());
        QVERIFY(fixture.Sheet()->SetActivePage(nPage));
        QWidget* pControl = Control(fixture, nPage, nControl);
        QVERIFY(pControl);
        pControl->setFocus();
        // A change of focus may need the event loop, so this keeps processing events until it has
        // happened or the time runs out.
        QTRY_VERIFY(pControl->hasFocus());
        // What the control itself would have done with the key, had it seen it.
        const auto state = [pControl] {
            // Sums up the control as text, by its kind: a slider's value, a combo box's current
            // index.
            if (auto* pSlider = qobject_cast<QSlider*>(pControl))
                return QString::number(pSlider->value());
            if (auto* pCombo = qobject_cast<QComboBox*>(pControl))
                return QString::number(pCombo->currentIndex());
            // Whatever is neither slider nor combo box is taken to be a line edit, so a new kind
            // of control in the table needs a branch of its own. The cursor is included because a
            // key can move it without changing the text: "12" with the cursor at its end gives
            // "12|2".
            auto* pEdit = qobject_cast<QLineEdit*>(pControl);
            return pEdit->text() + QLatin1Char('|') + QString::number(pEdit->cursorPosition());
        };
        // Taken after the focus has arrived, so that anything the focus itself changes is not
        // blamed on the key.
        const QString strBefore = state();

        Press(pControl, key);
        QVERIFY(Settle());

        QCOMPARE(fixture.Sheet()->GetActiveIndex(), nExpected);
        // Reads the control after its page has been left, which relies on the page keeping its
        // controls when another page is shown.
        QCOMPARE(state(), strBefore);
        QVERIFY(fixture.Boxes().m_boxes.empty());
    }

    // Each row ends on the page it started from; what differs is the list of warnings on the way.
    // Forward from the settings page meets one refusal. Backward wraps round to the feedback page,
    // whose refusal leads on to a second one with the scan page's warning, and only then back to
    // the settings.
    void refusedKeyMoveShowsTheWarningThenGoesBack_data()
    {
        QTest::addColumn<bool>("bAdapterTested");
        QTest::addColumn<int>("nPage");
        QTest::addColumn<int>("nControl");
        QTest::addColumn<Key>("key");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<int>("nFinalPage");
        QTest::newRow("Ctrl+Tab from the card list, card untested")
            << false << kSettingsPage << res::IDC_ADAPTER << kCtrlTab << QStringList{kScanWarning} << kSettingsPage;
        QTest::newRow("Ctrl+PageDown from the cable length, card untested")
            << false << kSettingsPage << res::IDC_CABLE_LENGTH << kCtrlPageDown << QStringList{kScanWarning}
            << kSettingsPage;
        QTest::newRow("Ctrl+Shift+Tab from the card list: two warnings")
            << false << kSettingsPage << res::IDC_ADAPTER << kCtrlShiftTab
            << QStringList{kFeedbackWarning, kScanWarning} << kSettingsPage;
        QTest::newRow("Ctrl+PageUp from the cable length: two warnings")
            << false << kSettingsPage << res::IDC_CABLE_LENGTH << kCtrlPageUp
            << QStringList{kFeedbackWarning, kScanWarning} << kSettingsPage;
        QTest::newRow("Ctrl+Tab from the gain slider, no channel yet")
            << true << kScanPage << res::IDC_GAIN << kCtrlTab << QStringList{kPlayWarning} << kScanPage;
        QTest::newRow("Ctrl+PageDown from the phase slider, no channel yet")
            << true << kScanPage << res::IDC_PHASE << kCtrlPageDown << QStringList{kPlayWarning} << kScanPage;
    }

    void refusedKeyMoveShowsTheWarningThenGoesBack()
    {
        QFETCH(bool, bAdapterTested);
        QFETCH(int, nPage);
        QFETCH(int, nControl);
        QFETCH(Key, key);
        QFETCH(QStringList, warnings);
        QFETCH(int, nFinalPage);
        SheetFixture fixture;
        // OpenEveryPage is left out on purpose here, as the refusals are the subject. With the
        // flag true the scan page opens, as the slider rows need, but the play page still refuses
        // for want of a channel.
        fixture.Sheet()->m_bAdapterTested = bAdapterTested;
        QVERIFY(fixture.Activate());
        QVERIFY(fixture.Sheet()->SetActivePage(nPage));
        QWidget* pControl = Control(fixture, nPage, nControl);
        pControl->setFocus();
        QTRY_VERIFY(pControl->hasFocus());

        Press(pControl, key);
        QVERIFY(Settle());

        // Compares number, texts and order, so a repeated warning or a swapped pair fails too.
        QCOMPARE(fixture.BoxTexts(), warnings);
        QCOMPARE(fixture.Sheet()->GetActiveIndex(), nFinalPage);
        QCOMPARE(fixture.Sheet()->GetTabControl()->currentIndex(), nFinalPage);
        // Back on the page, the focus is on its first control, not lost with the refused page.
        QWidget* pFocus = fixture.Window()->focusWidget();
        // The window was asked, not the application: QWidget::focusWidget() names the child that
        // holds the focus within its window even when that window is not the active one.
        QVERIFY(pFocus);
        QVERIFY(fixture.Sheet()->GetPage(nFinalPage)->GetSafeHwnd()->isAncestorOf(pFocus));
    }

    // With the focus on the tab row a page key changes the page but leaves the focus where it is,
    // unlike a key typed inside a page, where the focus goes on to the new page. The two moves
    // wrap in both directions: from the settings back to the feedback page, then forward to the
    // settings again.
    void pageKeysOnTheTabRowKeepTheFocusThere()
    {
        SheetFixture fixture;
        OpenEveryPage(fixture);
        QVERIFY(fixture.Activate());
        QTabBar* pTabBar = fixture.Sheet()->GetTabControl();
        pTabBar->setFocus();
        QTRY_VERIFY(pTabBar->hasFocus());
        Press(pTabBar, kCtrlShiftTab);
        QVERIFY(Settle());
        QCOMPARE(fixture.Sheet()->GetActiveIndex(), kFeedbackPage);
        QVERIFY(pTabBar->hasFocus());
        Press(pTabBar, kCtrlPageDown);
        QVERIFY(Settle());
        QCOMPARE(fixture.Sheet()->GetActiveIndex(), kSettingsPage);
        QVERIFY(pTabBar->hasFocus());
        QVERIFY(fixture.Boxes().m_boxes.empty());
    }

    // strEffect is a small code that the test reads at its end: "box Bestanden" for the message of
    // a passed card test, "channel" and a digit for the channel then playing, "copied" for a
    // dataset on the clipboard.
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<int>("nPage");
        QTest::addColumn<int>("nButton");
        QTest::addColumn<int>("nKey");
        QTest::addColumn<QString>("strEffect");
        QTest::newRow("Testen, Return") << kSettingsPage << res::IDC_TEST << int(Qt::Key_Return) << "box Bestanden";
        QTest::newRow("Testen, keypad Enter") << kSettingsPage << res::IDC_TEST << int(Qt::Key_Enter) << "box Bestanden";
        QTest::newRow("Kanal +, Return") << kPlayPage << res::IDC_CHANNEL_UP << int(Qt::Key_Return) << "channel 1";
        QTest::newRow("Kanal -, keypad Enter") << kPlayPage << res::IDC_CHANNEL_DOWN << int(Qt::Key_Enter)
                                               << "channel 0";
        QTest::newRow("Kopieren, Return") << kFeedbackPage << res::IDC_COPY << int(Qt::Key_Return) << "copied";
        QTest::newRow("Kopieren, keypad Enter") << kFeedbackPage << res::IDC_COPY << int(Qt::Key_Enter) << "copied";
    }

    void enterPressesTheFocusedButton()
    {
        QFETCH(int, nPage);
        QFETCH(int, nButton);
        QFETCH(int, nKey);
        QFETCH(QString, strEffect);
        auto pClipboard = std::make_unique<platform::CFakeClipboard>();
        // Kept because the next line gives the ownership away; the pointer is good only as long as
        // the fake stays installed.
        platform::CFakeClipboard* pFakeClipboard = pClipboard.get();
        platform::InstallClipboard(std::move(pClipboard));
        SheetFixture fixture;
        OpenEveryPage(fixture);
        CScanPage& scan = fixture.Scan();
        // Replaces the single channel set by OpenEveryPage, as a step from channel 0 to channel 1
        // needs a second one.
        scan.m_nChannels = 2;
        scan.m_lstFiles.AddTail(QStringLiteral(ZF_FIXTURES "/blue.wmv"));
        scan.m_lstFiles.AddTail(QStringLiteral(ZF_FIXTURES "/red.mpg"));
        QVERIFY(fixture.Activate());
        QVERIFY(fixture.Sheet()->SetActivePage(nPage));
        // Fills in the utility and quality fields before the copy. insert() adds at the cursor and
        // lets a validator judge the result, which setText() would bypass.
        if (nPage == kFeedbackPage) {
            qobject_cast<QLineEdit*>(Control(fixture, nPage, res::IDC_UTILITY))->insert(QStringLiteral("Stadtwerke"));
            qobject_cast<QLineEdit*>(Control(fixture, nPage, res::IDC_QUALITY))->insert(QStringLiteral("2"));
        }
        CPlayPage& play = fixture.Play();
        // Goes up to channel 1 first. Enter on the down button then has to bring it back to 0;
        // starting from 0, a press without any effect would give the same number.
        if (nButton == res::IDC_CHANNEL_DOWN)
            QTest::mouseClick(qobject_cast<QPushButton*>(Control(fixture, nPage, res::IDC_CHANNEL_UP)), Qt::LeftButton);
        auto* pButton = qobject_cast<QPushButton*>(Control(fixture, nPage, nButton));
        // A disabled button could not take the focus, so this fails at once instead of waiting for
        // the focus in vain.
        QVERIFY(pButton && pButton->isEnabled());
        pButton->setFocus();
        QTRY_VERIFY(pButton->hasFocus());
        // Drops any box raised during the preparation, so that the checks below count only what
        // Enter caused.
        fixture.Boxes().m_boxes.clear();

        QTest::keyClick(pButton, Qt::Key(nKey), nKey == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QVERIFY(Settle());

        if (strEffect == "box Bestanden") {
            QCOMPARE(fixture.BoxTexts(), QStringList{QStringLiteral("Bestanden")});
            QVERIFY(fixture.Sheet()->m_bAdapterTested);
        } else if (strEffect.startsWith("channel")) {
            // Reads the last character as the channel number, so "channel 1" gives 1; this form
            // holds single digits only.
            QCOMPARE(play.m_nChannel, strEffect.back().digitValue());
            QVERIFY(fixture.Boxes().m_boxes.empty());
        } else {
            // Compares just the opening line of the dataset, then expects exactly one message box
            // for the copy.
            QVERIFY(QString::fromStdString(pFakeClipboard->m_strContent).startsWith("###### BEGIN ZELTA-Dataset ######"));
            QCOMPARE(fixture.Boxes().m_boxes.size(), size_t(1));
        }
        platform::InstallClipboard(nullptr);
    }

    // Enter held down arrives as one press and then repeats: it presses the button once.
    void enterHeldDownIsOnePress()
    {
        auto pClipboard = std::make_unique<platform::CFakeClipboard>();
        platform::InstallClipboard(std::move(pClipboard));
        // Runs however the function ends, including the early return of a failed check. It is
        // declared before the fixture and so runs after the sheet has been destroyed, which means
        // the sheet never outlives the fake clipboard.
        const auto uninstall = qScopeGuard([] { platform::InstallClipboard(nullptr); });
        SheetFixture fixture;
        OpenEveryPage(fixture);
        QVERIFY(fixture.Activate());
        QVERIFY(fixture.Sheet()->SetActivePage(kFeedbackPage));
        qobject_cast<QLineEdit*>(Control(fixture, kFeedbackPage, res::IDC_UTILITY))->insert(QStringLiteral("Stadtwerke"));
        qobject_cast<QLineEdit*>(Control(fixture, kFeedbackPage, res::IDC_QUALITY))->insert(QStringLiteral("2"));
        auto* pCopy = qobject_cast<QPushButton*>(Control(fixture, kFeedbackPage, res::IDC_COPY));
        pCopy->setFocus();
        QTRY_VERIFY(pCopy->hasFocus());
        fixture.Boxes().m_boxes.clear();

        // One real press and three repeats, with no release in between. The events are built by
        // hand because QTest::keyClick has no way to mark a press as a repeat; sendEvent delivers
        // them before it returns, so they can live on the stack.
        for (const bool bRepeat : {false, true, true, true}) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), bRepeat);
            QApplication::sendEvent(pCopy, &press);
        }
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(pCopy, &release);
        QVERIFY(Settle());

        QCOMPARE(fixture.Boxes().m_boxes.size(), size_t(1)); // one copy, one success message
    }

    // Another window of the program (a box the sheet owns is one) keeps its keys: neither a page key
    // nor Enter typed there reaches the sheet.
    void keysOfAnotherWindowStayThere()
    {
        SheetFixture fixture;
        OpenEveryPage(fixture);
        QVERIFY(fixture.Activate());
        QVERIFY(fixture.Sheet()->SetActivePage(kScanPage));
        // Qt::Dialog makes this a window of its own although it has the sheet's window as parent.
        // Declared after the fixture, it is destroyed first and takes itself off its parent's list
        // of children, so it is not deleted twice.
        QWidget other(fixture.Window(), Qt::Dialog);
        auto* pField = new QLineEdit(&other);
        auto* pButton = new QPushButton(QStringLiteral("OK"), &other);
        // There is no layout, so the button is moved down by hand to keep it off the field.
        pButton->move(0, 40);
        int nClicks = 0;
        connect(pButton, &QPushButton::clicked, [&nClicks] { ++nClicks; });
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));

        for (const PageKey& key : kPageKeys)
            Press(pField, key.key);
        // By default a QPushButton answers Return itself only as a default or auto-default button,
        // and outside a QDialog auto-default is off. A click counted here would therefore come
        // from the sheet's handling of Enter.
        QTest::keyClick(pButton, Qt::Key_Return);
        QVERIFY(Settle());

        QCOMPARE(fixture.Sheet()->GetActiveIndex(), kScanPage);
        QCOMPARE(nClicks, 0);
        QVERIFY(fixture.Boxes().m_boxes.empty());
    }

    void enterLeavesOtherControlsAlone_data()
    {
        QTest::addColumn<int>("nPage");
        QTest::addColumn<int>("nControl");
        QTest::newRow("cable length") << kSettingsPage << res::IDC_CABLE_LENGTH;
        QTest::newRow("card list") << kSettingsPage << res::IDC_ADAPTER;
        QTest::newRow("gain slider") << kScanPage << res::IDC_GAIN;
        QTest::newRow("utility field") << kFeedbackPage << res::IDC_UTILITY;
    }

    void enterLeavesOtherControlsAlone()
    {
        QFETCH(int, nPage);
        QFETCH(int, nControl);
        SheetFixture fixture;
        OpenEveryPage(fixture);
        QVERIFY(fixture.Activate());
        // The page is opened while the card still counts as tested. Were the flag cleared any
        // earlier, the scan page would refuse and the slider's row could not start.
        QVERIFY(fixture.Sheet()->SetActivePage(nPage));
        QWidget* pControl = Control(fixture, nPage, nControl);
        pControl->setFocus();
        QTRY_VERIFY(pControl->hasFocus());
        // A passed test would set the flag again: Enter must not press "Testen" or any other button.
        fixture.Sheet()->m_bAdapterTested = false;

        QTest::keyClick(pControl, Qt::Key_Return);
        QTest::keyClick(pControl, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(Settle());

        // No box and a flag still false mean that no card test ran, and the page must be the same
        // as before both kinds of Enter.
        QVERIFY(fixture.Boxes().m_boxes.empty());
        QVERIFY(!fixture.Sheet()->m_bAdapterTested);
        QCOMPARE(fixture.Sheet()->GetActiveIndex(), nPage);
    }
};

// The class with Q_OBJECT is defined in this source file, so moc's output for it is included
// below, after the full definition it needs.
ZF_TEST_MAIN(TestSheetKeys)
#include "tst_sheetkeys.moc"
