// The sheet's page protocol: refusals, the ways of changing pages, moving.
#include "tests/support/FakeMachine.h"
#include "tests/support/SheetFixture.h"
#include "tests/support/TestMain.h"

#include "platform/testing/MessageBoxRecorder.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTabBar>
#include <QTest>

namespace {

const QString kScanWarning = QStringLiteral(
    "Bitte wählen Sie zuerst eine Netzwerkkarte aus und überprüfen Sie, ob sie für den Empfang geeignet ist.");
const QString kPlayWarning = QStringLiteral(
    "Bislang konnten noch keine ZELTA-Kanäle erfolgreich empfangen werden. Bitte probieren Sie es weiter und "
    "achten Sie darauf, dass die Messwerte möglichst gleichmäßig und hoch sind, ohne zu übersteuern. Eventuell "
    "ist auch die Kabellänge auf der ersten Seite noch nicht richtig eingegeben.");
const QString kFeedbackWarning =
    QStringLiteral("Danke, aber Rückmeldungen ohne Scan-Versuch können wir nicht auswerten.");

void ClickTab(QTabBar* pTabBar, int nIndex)
{
    QTest::mouseClick(pTabBar, Qt::LeftButton, {}, pTabBar->tabRect(nIndex).center());
}

} // namespace

class TestSheet : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterTestResources(); }
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty() || AllHidden()); }

    void startsOnTheFirstPageWithFlagsClear()
    {
        FakeMachine machine;
        platform::CMessageBoxRecorder boxes;
        SheetFixture fixture;
        QVERIFY(fixture.Window()->isVisible());
        QCOMPARE(fixture.Sheet()->GetActiveIndex(), 0);
        QCOMPARE(fixture.Sheet()->m_bAdapterTested, false);
        QCOMPARE(fixture.Sheet()->m_bChannelFound, false);
        QTabBar* pTabBar = fixture.Sheet()->GetTabControl();
        const QStringList tabs = {pTabBar->tabText(0), pTabBar->tabText(1), pTabBar->tabText(2), pTabBar->tabText(3)};
        QCOMPARE(tabs, QStringList({"Einstellungen", "Scannen", "Abspielen", "Feedback"}));
        QCOMPARE(pTabBar->count(), 4);
    }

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

        QTest::newRow("scan before a tested card") << false << false << 0 << 0 << 0 << 1
                                                   << QStringList{kScanWarning} << 0;
        QTest::newRow("feedback before any scan: two warnings")
            << false << false << 0 << 0 << 0 << 3 << QStringList{kFeedbackWarning, kScanWarning} << 0;
        QTest::newRow("play with a tested card, no channel") << true << false << 0 << 100 << 100 << 2
                                                             << QStringList{kPlayWarning} << 1;
        QTest::newRow("play with nothing done") << false << false << 0 << 0 << 0 << 2
                                                << QStringList{kPlayWarning, kScanWarning} << 0;
        QTest::newRow("scan after the card selection changed") << false << true << 1 << 25 << 100 << 1
                                                               << QStringList{kScanWarning} << 0;
        QTest::newRow("play after a channel, card changed") << false << true << 1 << 25 << 100 << 2
                                                            << QStringList{} << 2;
        QTest::newRow("feedback after a scan attempt, card untested") << false << false << 0 << 101 << 100 << 3
                                                                      << QStringList{} << 3;
        QTest::newRow("feedback with gain out of range") << true << false << 1 << 201 << 100 << 3
                                                         << QStringList{kFeedbackWarning} << 1;
    }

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

        FakeMachine machine;
        platform::CMessageBoxRecorder boxes;
        SheetFixture fixture;
        CMainDialog* pSheet = fixture.Sheet();
        pSheet->m_bAdapterTested = bAdapterTested;
        pSheet->m_bChannelFound = bChannelFound;
        CScanPage& scan = fixture.m_pFrame->m_pageScan;
        scan.m_nChannels = nChannels;
        scan.m_nGain = nGain;
        scan.m_nPhase = nPhase;

        ClickTab(pSheet->GetTabControl(), nTarget);
        // The refused page is current until the posted change runs.
        QCOMPARE(pSheet->GetActiveIndex(), nTarget);
        Settle();

        QCOMPARE(BoxTexts(boxes), warnings);
        for (const auto& box : boxes.m_boxes) {
            QCOMPARE(box.nType, platform::MB_ICONWARNING);
            QCOMPARE(box.strCaption, QStringLiteral("Zeltafinder"));
        }
        QCOMPARE(pSheet->GetActiveIndex(), nFinalPage);
        QCOMPARE(pSheet->GetTabControl()->currentIndex(), nFinalPage);
        // A page that refused at its first selection has been built all the same.
        QVERIFY(pSheet->GetPage(nTarget)->GetSafeHwnd());
    }

    void everyWayOfChangingPagesAsksThePages_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QStringList>("warnings");
        QTest::newRow("tab click") << "click" << QStringList{kScanWarning};
        QTest::newRow("Ctrl+Tab") << "Ctrl+Tab" << QStringList{kScanWarning};
        QTest::newRow("Ctrl+PageDown") << "Ctrl+PgDown" << QStringList{kScanWarning};
        QTest::newRow("Ctrl+Shift+Tab wraps to the last page") << "Ctrl+Shift+Tab"
                                                               << QStringList{kFeedbackWarning, kScanWarning};
        QTest::newRow("Ctrl+PageUp wraps to the last page") << "Ctrl+PgUp"
                                                            << QStringList{kFeedbackWarning, kScanWarning};
        QTest::newRow("assistive technology presses a tab") << "accessible" << QStringList{kScanWarning};
        QTest::newRow("posted change") << "post" << QStringList{kScanWarning};
    }

    void everyWayOfChangingPagesAsksThePages()
    {
        QFETCH(QString, way);
        QFETCH(QStringList, warnings);
        FakeMachine machine;
        platform::CMessageBoxRecorder boxes;
        SheetFixture fixture;
        CMainDialog* pSheet = fixture.Sheet();
        QTabBar* pTabBar = pSheet->GetTabControl();
        QVERIFY(fixture.Activate());

        if (way == "click")
            ClickTab(pTabBar, 1);
        else if (way == "accessible")
            PressTabAccessibly(pTabBar, 1);
        else if (way == "post")
            pSheet->PostSetCurSel(1);
        else
            QTest::keySequence(fixture.Window(), QKeySequence(way));
        Settle();

        QCOMPARE(BoxTexts(boxes), warnings);
        QCOMPARE(pSheet->GetActiveIndex(), 0);
        QCOMPARE(pTabBar->currentIndex(), 0);
    }

    void keyboardMovesToAPageThatAccepts()
    {
        FakeMachine machine;
        platform::CMessageBoxRecorder boxes;
        SheetFixture fixture;
        fixture.Sheet()->m_bAdapterTested = true;
        QVERIFY(fixture.Activate());
        QTest::keySequence(fixture.Window(), QKeySequence("Ctrl+Tab"));
        Settle();
        QCOMPARE(fixture.Sheet()->GetActiveIndex(), 1);
        QVERIFY(boxes.m_boxes.empty());
    }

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
        FakeMachine machine;
        platform::CMessageBoxRecorder boxes;
        SheetFixture fixture;
        fixture.Sheet()->m_bAdapterTested = true;
        QVERIFY(fixture.Sheet()->SetActivePage(1));
        fixture.Sheet()->PostSetCurSel(nPage);
        Settle();
        QCOMPARE(fixture.Sheet()->GetActiveIndex(), 1);
        QCOMPARE(fixture.Sheet()->GetTabControl()->currentIndex(), 1);
        QVERIFY(boxes.m_boxes.empty());
    }

    void movingMarksThePlayPageRepaintedOnlyWhenItIsActive_data()
    {
        QTest::addColumn<int>("nPage");
        QTest::addColumn<bool>("bRepainted");
        QTest::newRow("settings") << 0 << false;
        QTest::newRow("scan") << 1 << false;
        QTest::newRow("play") << 2 << true;
        QTest::newRow("feedback") << 3 << false;
    }

    void movingMarksThePlayPageRepaintedOnlyWhenItIsActive()
    {
        QFETCH(int, nPage);
        QFETCH(bool, bRepainted);
        FakeMachine machine;
        platform::CMessageBoxRecorder boxes;
        SheetFixture fixture;
        CMainDialog* pSheet = fixture.Sheet();
        pSheet->m_bAdapterTested = true;
        pSheet->m_bChannelFound = true;
        fixture.m_pFrame->m_pageScan.m_nChannels = 1;
        QVERIFY(pSheet->SetActivePage(nPage));
        fixture.m_pFrame->m_pagePlay.m_bRepainted = false;

        fixture.Window()->move(fixture.Window()->pos() + QPoint(13, 7));
        Settle();
        QCOMPARE(fixture.m_pFrame->m_pagePlay.m_bRepainted, bRepainted);
        QVERIFY(boxes.m_boxes.empty());
    }

private:
    static bool AllHidden()
    {
        for (QWidget* pWidget : QApplication::topLevelWidgets()) {
            if (pWidget->isVisible())
                return false;
        }
        return true;
    }

    static void PressTabAccessibly(QTabBar* pTabBar, int nIndex)
    {
        QAccessibleInterface* pBar = QAccessible::queryAccessibleInterface(pTabBar);
        QVERIFY(pBar);
        QAccessibleInterface* pTab = pBar->child(nIndex);
        QVERIFY(pTab && pTab->actionInterface());
        pTab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
};

ZF_TEST_MAIN(TestSheet)
#include "tst_sheet.moc"
