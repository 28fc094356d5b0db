// The sheet's page protocol: refusals, the ways of changing pages, moving.
#include "tests/support/RefusalTexts.h"
#include "tests/support/SheetFixture.h"
#include "tests/support/TestMain.h"

#include "platform/testing/MessageBoxRecorder.h"

#include <QAccessible>
#include <QScopeGuard>
#include <QAccessibleActionInterface>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <utility>

namespace {

// The click goes to the middle of the tab's rectangle through the bar's own mouse handling, so a
// test that uses it takes the same way as a user and does not call SetActivePage.
void ClickTab(QTabBar* pTabBar, int nIndex)
{
    QTest::mouseClick(pTabBar, Qt::LeftButton, {}, pTabBar->tabRect(nIndex).center());
}

// One notch of a plain mouse wheel over the first tab, which moves the bar to the next tab.
void TurnWheelDown(QTabBar* pTabBar)
{
    // The position must lie inside the bar. The global position is worked out from the same point,
    // so the two agree.
    const QPointF pos = pTabBar->tabRect(kSettingsPage).center();
    // The angle delta counts eighths of a degree: -120 is 15 degrees, one notch towards the user.
    // The pixel delta stays empty, as a plain mouse reports none.
    QWheelEvent wheel(pos, pTabBar->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers before it returns, so the event may live on the stack. A posted event
    // would have to be on the heap.
    QApplication::sendEvent(pTabBar, &wheel);
}

} // namespace

// The tests set the flags on the sheet and the scan page by hand, start a change of page and let
// Settle() run the posted events before they compare. Each one that needs a sheet builds its own
// fixture, so flags and recorded boxes do not pass from one data row to the next.
class TestSheet : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterTestResources(); }
    // Runs after each data row, so a window left open fails the row that left it and not a later
    // one.
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void startsOnTheFirstPageWithFlagsClear()
    {
        SheetFixture fixture;
        QVERIFY(fixture.Window()->isVisible());
        QCOMPARE(fixture.Sheet()->GetActiveIndex(), kSettingsPage);
        QCOMPARE(fixture.Sheet()->m_bAdapterTested, false);
        QCOMPARE(fixture.Sheet()->m_bChannelFound, false);
        QTabBar* pTabBar = fixture.Sheet()->GetTabControl();
        // tabText gives an empty string for an index without a tab, so a missing tab fails the
        // comparison of the texts. A fifth tab is caught by the count below.
        const QStringList tabs = {pTabBar->tabText(0), pTabBar->tabText(1), pTabBar->tabText(2), pTabBar->tabText(3)};
        QCOMPARE(tabs, QStringList({"Einstellungen", "Scannen", "Abspielen", "Feedback"}));
        QCOMPARE(pTabBar->count(), 4);
    }

    void screenReadersSeeAFrameOneSelectedTabAndOneFocus_data()
    {
        QTest::addColumn<int>("nPage");
        QTest::addColumn<bool>("bFocusOnTabs");
        QTest::newRow("first page, focus on a control") << kSettingsPage << false;
        QTest::newRow("first page, focus on the tabs") << kSettingsPage << true;
        QTest::newRow("scan page, focus on a control") << kScanPage << false;
        QTest::newRow("scan page, focus on the tabs") << kScanPage << true;
    }

    // Reads the accessibility tree the way a screen reader does: the window's role and name, one
    // selected tab, and one node in the whole tree that claims the focus.
    void screenReadersSeeAFrameOneSelectedTabAndOneFocus()
    {
        QFETCH(int, nPage);
        QFETCH(bool, bFocusOnTabs);
        SheetFixture fixture;
        // A widget reports hasFocus() only in the active window, so the window is activated before
        // the focus is set.
        QVERIFY(fixture.Activate());
        // The scan page refuses while this flag is clear, and the rows for the scan page could
        // then not open it.
        fixture.Sheet()->m_bAdapterTested = true;
        QVERIFY(fixture.Sheet()->SetActivePage(nPage));
        QTabBar* pTabBar = fixture.Sheet()->GetTabControl();
        // The page's focus chain starts at the page widget itself, so the next widget in the chain
        // stands for "a control".
        QWidget* pFocus = bFocusOnTabs ? pTabBar : fixture.Sheet()->GetActivePage()->GetSafeHwnd()->nextInFocusChain();
        pFocus->setFocus();
        // Focus may arrive only after events have run, so this waits instead of checking once.
        QTRY_VERIFY(pFocus->hasFocus());

        QAccessibleInterface* pWindow = QAccessible::queryAccessibleInterface(fixture.Window());
        QCOMPARE(pWindow->role(), QAccessible::Window);
        QCOMPARE(pWindow->text(QAccessible::Name), fixture.Window()->windowTitle());
        QAccessibleInterface* pBar = QAccessible::queryAccessibleInterface(pTabBar);
        QCOMPARE(pBar->childCount(), 4);
        for (int i = 0; i < pBar->childCount(); ++i) {
            const QAccessible::State state = pBar->child(i)->state();
            QVERIFY(state.selectable);
            // Exactly the tab of the open page is selected. For page 1 the four states must read
            // false, true, false, false.
            QCOMPARE(bool(state.selected), i == nPage);
            QCOMPARE(pBar->indexOfChild(pBar->child(i)), i);
        }
        // With the focus on the tabs, the node that reports it must be the selected tab and not
        // the bar around it.
        QAccessibleInterface* pExpected = bFocusOnTabs ? pBar->child(nPage) : QAccessible::queryAccessibleInterface(pFocus);
        // The lists hold interface pointers, so the walk through the tree must meet the very
        // object that the query returned, and no second focused node.
        QCOMPARE(FocusedNodes(pWindow), QList<QAccessibleInterface*>{pExpected});
    }

    // Each row gives the state before the click, the tab clicked, the warnings in the order they
    // appear, and the page on which the chain ends.
    void refusalChains_data()
    {
        QTest::addColumn<bool>("bAdapterTested");
        QTest::addColumn<bool>("bChannelFound");
        QTest::addColumn<int>("nChannels");
        QTest::addColumn<int>("nGain");
        QTest::addColumn<int>("nPhase");
        QTest::addColumn<int>("nTarget");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<int>("nFinalPage");

        QTest::newRow("scan before a tested card") << false << false << 0 << 0 << 0 << kScanPage
                                                   << QStringList{kScanWarning} << kSettingsPage;
        // The feedback page falls back to the scan page and not to the play page before it, so the
        // play warning is missing here. The scan page refuses as well and falls back to the
        // settings.
        QTest::newRow("feedback before any scan: two warnings")
            << false << false << 0 << 0 << 0 << kFeedbackPage << QStringList{kFeedbackWarning, kScanWarning}
            << kSettingsPage;
        // The same fallback to the scan page, but the card is tested: the scan page accepts and
        // the chain stops there after one warning.
        QTest::newRow("play with a tested card, no channel") << true << false << 0 << 100 << 100 << kPlayPage
                                                             << QStringList{kPlayWarning} << kScanPage;
        QTest::newRow("play with nothing done") << false << false << 0 << 0 << 0 << kPlayPage
                                                << QStringList{kPlayWarning, kScanWarning} << kSettingsPage;
        // A channel found earlier does not open the scan page. It refuses as long as the card flag
        // is clear.
        QTest::newRow("scan after the card selection changed") << false << true << 1 << 25 << 100 << kScanPage
                                                               << QStringList{kScanWarning} << kSettingsPage;
        // The state of the row before with another target: the play page accepts with a channel
        // found, although the card flag is clear.
        QTest::newRow("play after a channel, card changed") << false << true << 1 << 25 << 100 << kPlayPage
                                                            << QStringList{} << kPlayPage;
        // Without a card flag or a channel, a gain of 101 and a phase of 100 are enough here,
        // where the zeros of the second row are refused.
        QTest::newRow("feedback after a scan attempt, card untested")
            << false << false << 0 << 101 << 100 << kFeedbackPage << QStringList{} << kFeedbackPage;
        // A gain of 201 is refused. The card is tested, so the chain ends on the scan page.
        QTest::newRow("feedback with gain out of range") << true << false << 1 << 201 << 100 << kFeedbackPage
                                                         << QStringList{kFeedbackWarning} << kScanPage;
    }

    // The state is written straight into the sheet and the scan page, so no card test or scan has
    // to run first.
    void refusalChains()
    {
        QFETCH(bool, bAdapterTested);
        QFETCH(bool, bChannelFound);
        QFETCH(int, nChannels);
        QFETCH(int, nGain);
        QFETCH(int, nPhase);
        QFETCH(int, nTarget);
        QFETCH(QStringList, warnings);
        QFETCH(int, nFinalPage);

        SheetFixture fixture;
        CMainDialog* pSheet = fixture.Sheet();
        pSheet->m_bAdapterTested = bAdapterTested;
        pSheet->m_bChannelFound = bChannelFound;
        CScanPage& scan = fixture.Scan();
        scan.m_nChannels = nChannels;
        scan.m_nGain = nGain;
        scan.m_nPhase = nPhase;

        ClickTab(pSheet->GetTabControl(), nTarget);
        // The refused page is current until the posted change runs.
        QCOMPARE(pSheet->GetActiveIndex(), nTarget);
        // A refusal posts the change to the earlier page, so one click can need several rounds of
        // events. Settle() has to see them all through before the final page can be compared.
        QVERIFY(Settle());

        QCOMPARE(fixture.BoxTexts(), warnings);
        for (const auto& box : fixture.Boxes().m_boxes) {
            QCOMPARE(box.nType, platform::MB_ICONWARNING);
            QCOMPARE(box.strCaption, QStringLiteral("Zeltafinder"));
        }
        QCOMPARE(pSheet->GetActiveIndex(), nFinalPage);
        // The sheet and the bar each keep an index. Both are compared, because a refusal has to
        // set the bar back as well.
        QCOMPARE(pSheet->GetTabControl()->currentIndex(), nFinalPage);
        // A page that refused at its first selection has been built all the same.
        QVERIFY(pSheet->GetPage(nTarget)->GetSafeHwnd());
    }

    void everyWayOfChangingPagesAsksThePages_data()
    {
        // The values "click", "accessible", "wheel" and "post" pick a branch in the test. Any
        // other value is read as a key sequence.
        QTest::addColumn<QString>("way");
        QTest::addColumn<QStringList>("warnings");
        QTest::newRow("tab click") << "click" << QStringList{kScanWarning};
        QTest::newRow("Ctrl+Tab") << "Ctrl+Tab" << QStringList{kScanWarning};
        QTest::newRow("Ctrl+PageDown") << "Ctrl+PgDown" << QStringList{kScanWarning};
        // One step back from page 0 wraps to page 3, so the feedback page is asked first and the
        // scan page after it, which makes two warnings instead of one.
        QTest::newRow("Ctrl+Shift+Tab wraps to the last page") << "Ctrl+Shift+Tab"
                                                               << QStringList{kFeedbackWarning, kScanWarning};
        QTest::newRow("Ctrl+PageUp wraps to the last page") << "Ctrl+PgUp"
                                                            << QStringList{kFeedbackWarning, kScanWarning};
        QTest::newRow("wheel over the tabs") << "wheel" << QStringList{kScanWarning};
        QTest::newRow("assistive technology presses a tab") << "accessible" << QStringList{kScanWarning};
        QTest::newRow("posted change") << "post" << QStringList{kScanWarning};
    }

    void everyWayOfChangingPagesAsksThePages()
    {
        QFETCH(QString, way);
        QFETCH(QStringList, warnings);
        SheetFixture fixture;
        CMainDialog* pSheet = fixture.Sheet();
        QTabBar* pTabBar = pSheet->GetTabControl();
        // Key sequences are sent to the window, which has to be active for them to work as they do
        // for a user.
        QVERIFY(fixture.Activate());

        if (way == "click")
            ClickTab(pTabBar, kScanPage);
        else if (way == "accessible")
            PressTabAccessibly(pTabBar, kScanPage);
        else if (way == "wheel")
            TurnWheelDown(pTabBar);
        else if (way == "post")
            pSheet->PostSetCurSel(kScanPage);
        else
            QTest::keySequence(fixture.Window(), QKeySequence(way));
        QVERIFY(Settle());

        QCOMPARE(fixture.BoxTexts(), warnings);
        // Both flags are clear in a new fixture, so each way must end where it began, whichever
        // page was asked first.
        QCOMPARE(pSheet->GetActiveIndex(), kSettingsPage);
        QCOMPARE(pTabBar->currentIndex(), kSettingsPage);
    }

    void assistivePressReturnsBeforeTheFirstWarning_data()
    {
        QTest::addColumn<int>("nTarget");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<int>("nFinalPage");
        QTest::newRow("scan") << kScanPage << QStringList{kScanWarning} << kSettingsPage;
        QTest::newRow("play") << kPlayPage << QStringList{kPlayWarning, kScanWarning} << kSettingsPage;
        QTest::newRow("feedback") << kFeedbackPage << QStringList{kFeedbackWarning, kScanWarning} << kSettingsPage;
    }

    // A press through the accessibility interface must only post the change. If the warning opened
    // inside the call, the caller would be stuck until somebody closed the box.
    void assistivePressReturnsBeforeTheFirstWarning()
    {
        QFETCH(int, nTarget);
        QFETCH(QStringList, warnings);
        QFETCH(int, nFinalPage);
        bool bPressReturned = false;
        std::vector<bool> returnedAtBox;
        // The fixture is declared after the two variables that the callback refers to, so it is
        // destroyed before them.
        SheetFixture fixture;
        // Notes for each box whether the press had already returned when the box was shown.
        fixture.Boxes().m_onShow = [&](const platform::CMessageBoxRecorder::Box&) { returnedAtBox.push_back(bPressReturned); };
        CMainDialog* pSheet = fixture.Sheet();

        PressTabAccessibly(pSheet->GetTabControl(), nTarget);
        bPressReturned = true;
        // Nothing has been asked yet: the bar and the sheet still show the start page.
        QVERIFY(fixture.Boxes().m_boxes.empty());
        QCOMPARE(pSheet->GetActiveIndex(), kSettingsPage);
        QCOMPARE(pSheet->GetTabControl()->currentIndex(), kSettingsPage);
        QVERIFY(Settle());

        QCOMPARE(fixture.BoxTexts(), warnings);
        // One entry for each warning, all true: for "feedback" the list is {true, true}. A false
        // entry would mean that a box opened inside the press.
        QCOMPARE(returnedAtBox, std::vector<bool>(warnings.size(), true));
        QCOMPARE(pSheet->GetActiveIndex(), nFinalPage);
        QCOMPARE(pSheet->GetTabControl()->currentIndex(), nFinalPage);
    }

    void assistivePressWhileAWarningIsOpenReturnsAtOnce()
    {
        // The screen reader presses "Feedback" while the warning of a click on "Scannen" is still open.
        bool bPressed = false;
        bool bPressReturned = false;
        std::vector<bool> returnedAtBox;
        SheetFixture fixture;
        CMainDialog* pSheet = fixture.Sheet();
        fixture.Boxes().m_onShow = [&](const platform::CMessageBoxRecorder::Box&) {
            returnedAtBox.push_back(bPressReturned);
            // exchange returns the old value, so only the first box presses the tab. Without this,
            // each later warning would press again and the chain would not end.
            if (std::exchange(bPressed, true))
                return;
            PressTabAccessibly(pSheet->GetTabControl(), 3);
            bPressReturned = true;
        };

        ClickTab(pSheet->GetTabControl(), 1);
        QVERIFY(Settle());

        // The click gives the first warning. The press made meanwhile gives the feedback warning,
        // and the fallback to the scan page gives the third.
        QCOMPARE(fixture.BoxTexts(), QStringList({kScanWarning, kFeedbackWarning, kScanWarning}));
        // The first box is recorded before the press is made, hence false. The other two come
        // after it has returned.
        QCOMPARE(returnedAtBox, std::vector<bool>({false, true, true}));
        QCOMPARE(pSheet->GetActiveIndex(), kSettingsPage);
        QCOMPARE(pSheet->GetTabControl()->currentIndex(), kSettingsPage);
    }

    void assistivePressOnAnAcceptingPageChangesIt()
    {
        SheetFixture fixture;
        fixture.Sheet()->m_bAdapterTested = true;
        PressTabAccessibly(fixture.Sheet()->GetTabControl(), 1);
        QVERIFY(Settle());
        QCOMPARE(fixture.Sheet()->GetActiveIndex(), kScanPage);
        QCOMPARE(fixture.Sheet()->GetTabControl()->currentIndex(), kScanPage);
        QVERIFY(fixture.Boxes().m_boxes.empty());
    }

    void keyboardMovesToAPageThatAccepts()
    {
        SheetFixture fixture;
        fixture.Sheet()->m_bAdapterTested = true;
        QVERIFY(fixture.Activate());
        QTest::keySequence(fixture.Window(), QKeySequence("Ctrl+Tab"));
        QVERIFY(Settle());
        QCOMPARE(fixture.Sheet()->GetActiveIndex(), kScanPage);
        QVERIFY(fixture.Boxes().m_boxes.empty());
    }

    // The values lie just below, just above and far above the valid pages 0 to 3.
    void postedChangeOutsideThePagesChangesNothing_data()
    {
        QTest::addColumn<int>("nPage");
        QTest::newRow("-1") << -1;
        QTest::newRow("4") << 4;
        QTest::newRow("large") << 1000;
    }

    void postedChangeOutsideThePagesChangesNothing()
    {
        QFETCH(int, nPage);
        SheetFixture fixture;
        fixture.Sheet()->m_bAdapterTested = true;
        // The test starts from page 1 and not from page 0, so that a bad index treated as the
        // first page would show up as a change.
        QVERIFY(fixture.Sheet()->SetActivePage(kScanPage));
        fixture.Sheet()->PostSetCurSel(nPage);
        QVERIFY(Settle());
        QCOMPARE(fixture.Sheet()->GetActiveIndex(), kScanPage);
        QCOMPARE(fixture.Sheet()->GetTabControl()->currentIndex(), kScanPage);
        QVERIFY(fixture.Boxes().m_boxes.empty());
    }

    void sheetGrowsWithItsPages_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("nPointSize");
        QTest::newRow("DejaVu Sans Mono 9") << "DejaVu Sans Mono" << 9;
        QTest::newRow("DejaVu Sans Mono 14") << "DejaVu Sans Mono" << 14;
    }

    void sheetGrowsWithItsPages()
    {
        QFETCH(QString, family);
        QFETCH(int, nPointSize);
        const QFont appFont = QApplication::font();
        QSize defaultSize;
        {
            // This block closes the sheet with the default font before the font changes and the
            // second sheet is built.
            SheetFixture fixture;
            defaultSize = fixture.Window()->size();
        }
        QFont font(family);
        font.setPointSize(nPointSize);
        QApplication::setFont(font);
        // A failing check returns from the function early, so the font is restored by a guard. The
        // guard stands before the second fixture, which is therefore destroyed first, while the
        // test font is still set.
        const auto restore = qScopeGuard([&appFont] { QApplication::setFont(appFont); });

        SheetFixture fixture;
        CMainDialog* pSheet = fixture.Sheet();
        pSheet->m_bAdapterTested = true;
        pSheet->m_bChannelFound = true;
        fixture.Scan().m_nChannels = 1;
        // Only the width is compared with the default, also for the 9 point row.
        QVERIFY(fixture.Window()->width() > defaultSize.width());
        for (int nPage = 0; nPage < pSheet->GetPageCount(); ++nPage) {
            QVERIFY(pSheet->SetActivePage(nPage));
            QWidget* pPage = pSheet->GetPage(nPage)->GetSafeHwnd();
            const QWidget* pArea = pPage->parentWidget();
            // geometry() is in the parent's coordinates, like the parent's contentsRect(), so the
            // two can be compared directly.
            QVERIFY(pArea->contentsRect().contains(pPage->geometry()));
            // childrenRect() is in the page's own coordinates, so it is compared with a rectangle
            // at (0, 0). The message names the page, as the loop covers all of them.
            QVERIFY2(QRect(QPoint(0, 0), pPage->size()).contains(pPage->childrenRect()), qPrintable(QString::number(nPage)));
        }
        QVERIFY(fixture.Boxes().m_boxes.empty());
    }

    void settleRunsAChainOfPostedEventsToItsEnd()
    {
        // Each event posts the next one, as a refusal posts the earlier page from inside a posted change.
        int nRun = 0;
        const std::function<void()> post = [&nRun, &post] {
            // The first call makes nRun 1, calls 1 to 499 each post another, and call 500 posts
            // none, so the chain ends at exactly 500.
            if (++nRun < 500)
                QMetaObject::invokeMethod(qApp, post, Qt::QueuedConnection);
        };
        QMetaObject::invokeMethod(qApp, post, Qt::QueuedConnection);
        QVERIFY(Settle());
        QCOMPARE(nRun, 500);
    }

    // The counterpart of the test above: Settle() has to give up and return false when each event
    // posts another, or a faulty sheet would hang the tests.
    void settleFailsWhenEventsKeepComing()
    {
        bool bStop = false;
        const std::function<void()> post = [&bStop, &post] {
            if (!bStop)
                QMetaObject::invokeMethod(qApp, post, Qt::QueuedConnection);
        };
        QMetaObject::invokeMethod(qApp, post, Qt::QueuedConnection);
        // Continue lets the function go on after the expected failure, because the chain must
        // still be stopped below. If Settle() returned true, the test would fail as an unexpected
        // pass.
        QEXPECT_FAIL("", "an endless chain never settles", Continue);
        QVERIFY(Settle());
        // One event is still queued and refers to bStop and post. With the flag set it runs once
        // more without posting, and processEvents takes it out before both variables go.
        bStop = true;
        QCoreApplication::processEvents();
    }

    void movingMarksThePlayPageRepaintedOnlyWhenItIsActive_data()
    {
        QTest::addColumn<int>("nPage");
        QTest::addColumn<bool>("bRepainted");
        QTest::newRow("settings") << kSettingsPage << false;
        QTest::newRow("scan") << kScanPage << false;
        QTest::newRow("play") << kPlayPage << true;
        QTest::newRow("feedback") << kFeedbackPage << false;
    }

    void movingMarksThePlayPageRepaintedOnlyWhenItIsActive()
    {
        QFETCH(int, nPage);
        QFETCH(bool, bRepainted);
        SheetFixture fixture;
        CMainDialog* pSheet = fixture.Sheet();
        pSheet->m_bAdapterTested = true;
        pSheet->m_bChannelFound = true;
        fixture.Scan().m_nChannels = 1;
        QVERIFY(pSheet->SetActivePage(nPage));
        // Cleared after the change of page, so that a repaint mark from opening the page is not
        // taken for one from the move.
        fixture.Play().m_bRepainted = false;

        // The offset is not zero in either direction, so the window really gets a new position.
        fixture.Window()->move(fixture.Window()->pos() + QPoint(13, 7));
        QVERIFY(Settle());
        QCOMPARE(fixture.Play().m_bRepainted, bRepainted);
        QVERIFY(fixture.Boxes().m_boxes.empty());
    }

private:
    // Every node below pNode (itself included) that says it has the focus.
    static QList<QAccessibleInterface*> FocusedNodes(QAccessibleInterface* pNode)
    {
        // Collects depth first: the node itself, then what each child's subtree returns.
        QList<QAccessibleInterface*> focused;
        if (pNode->state().focused)
            focused << pNode;
        for (int i = 0; i < pNode->childCount(); ++i)
            focused << FocusedNodes(pNode->child(i));
        return focused;
    }

    static void PressTabAccessibly(QTabBar* pTabBar, int nIndex)
    {
        QAccessibleInterface* pBar = QAccessible::queryAccessibleInterface(pTabBar);
        // A failing QVERIFY returns only from this helper. The calling test goes on and runs its
        // own checks.
        QVERIFY(pBar);
        QAccessibleInterface* pTab = pBar->child(nIndex);
        QVERIFY(pTab && pTab->actionInterface());
        // The press goes to the tab's own interface, a child of the bar's, since the bar has one
        // child for each tab.
        pTab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
};

ZF_TEST_MAIN(TestSheet)
#include "tst_sheet.moc"
