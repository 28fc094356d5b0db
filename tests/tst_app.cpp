// The whole program from its application object: what the user sees first,
// the failed start, and the end from any page.
#include "tests/support/SheetFixture.h"
#include "tests/support/TestMain.h"

#include "app/WizardApp.h"
#include "platform/player/MediaFramework.h"
#include "platform/win/ResourceRegistry.h"
#include "res/resource.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Keeps only the shown windows: the frame also has a top-level widget, which exists but stays
// hidden, so a plain topLevelWidgets() would list it as well.
QList<QWidget*> VisibleTopLevels()
{
    QList<QWidget*> visible;
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        if (pWidget->isVisible())
            visible << pWidget;
    }
    return visible;
}

// Use it only after InitInstance has returned true. The cast is not checked at run time, and after
// a failed start m_pMainWnd is null.
CMainFrame* TheFrame()
{
    return static_cast<CMainFrame*>(platform::AfxGetApp()->m_pMainWnd);
}

} // namespace

class TestApp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterTestResources(); }
    // Qt Test runs this after each test function and each data row, also after one that failed, so
    // a window left behind is reported at the test that left it.
    void cleanup()
    {
        platform::SetMediaFrameworkCheck({});
        // No event loop runs between two tests, so widgets given to deleteLater would still be
        // alive and counted in the next line. A null receiver delivers the pending deletions of
        // every object in this thread.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void showsOnlyTheSheet()
    {
        // Declared before the application, so it is destroyed after it.
        SheetFixture fixture(SheetFixture::Start::ByTheApplication);
        CWizardApp app;
        QVERIFY(app.InitInstance());
        CMainFrame* pFrame = TheFrame();
        QWidget* pSheet = pFrame->m_pSheet->GetSafeHwnd();

        QCOMPARE(VisibleTopLevels(), QList<QWidget*>{pSheet});
        QVERIFY(!pFrame->GetSafeHwnd()->isVisible());
        QVERIFY(pSheet->windowTitle().startsWith(QStringLiteral("Zeltafinder   ")));
        // Something has to follow the prefix and its three blanks, but the test leaves open what.
        QVERIFY(pSheet->windowTitle().size() > QStringLiteral("Zeltafinder   ").size());
        const Qt::WindowFlags flags = pSheet->windowFlags();
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(pSheet->findChildren<QDialogButtonBox*>().isEmpty());
        // Looks for loose push buttons that belong to no QDialogButtonBox, with the English and
        // the German wording, since Qt's own texts are translated here.
        for (QPushButton* pButton : pSheet->findChildren<QPushButton*>())
            QVERIFY(!QStringList({"OK", "Cancel", "Abbrechen", "Apply", "Übernehmen", "Help", "Hilfe"}).contains(pButton->text()));
        QCOMPARE(pFrame->m_pSheet->GetActiveIndex(), kSettingsPage);
        // The frame keeps its menu, never shown, built once the event loop runs.
        QTRY_COMPARE(pFrame->GetFrameWindow()->menuBar()->actions().size(), 2);

        pSheet->close();
        QVERIFY(RunUntilQuit(10000));
    }

    void messageBoxesAreOwnedByTheSheet()
    {
        SheetFixture fixture(SheetFixture::Start::ByTheApplication);
        CWizardApp app;
        QVERIFY(app.InitInstance());
        CMainDialog* pSheet = TheFrame()->m_pSheet;
        pSheet->SetActivePage(kScanPage); // refused: no card tested
        QVERIFY(Settle());
        // A failing QCOMPARE returns from the test, so the next line reads index 0 only when there
        // is exactly one box.
        QCOMPARE(fixture.Boxes().m_boxes.size(), size_t{1});
        QCOMPARE(fixture.Boxes().m_boxes[0].pOwner.data(), pSheet->GetSafeHwnd());
        pSheet->GetSafeHwnd()->close();
        QVERIFY(RunUntilQuit(10000));
    }

    void closingTheSheetOnAnyPageEndsTheProgram_data()
    {
        QTest::addColumn<int>("nPage");
        // The pages are consecutive numbers, so a page added between the two bounds gets its row
        // without a change here, while one added after kFeedbackPage needs a new upper bound.
        for (int nPage = kSettingsPage; nPage <= kFeedbackPage; ++nPage)
            QTest::addRow("page %d", nPage) << nPage;
    }

    void closingTheSheetOnAnyPageEndsTheProgram()
    {
        QFETCH(int, nPage);
        SheetFixture fixture(SheetFixture::Start::ByTheApplication);
        CWizardApp app;
        QVERIFY(app.InitInstance());
        CMainFrame* pFrame = TheFrame();
        CMainDialog* pSheet = pFrame->m_pSheet;
        // Sets by hand what a card test and a scan would leave behind. Without a tested card the
        // scan page is refused with a message box, which would also break the check for no boxes
        // at the end.
        pSheet->m_bAdapterTested = true;
        pSheet->m_bChannelFound = true;
        pFrame->m_pageScan.m_nChannels = 1;
        QVERIFY(pSheet->SetActivePage(nPage));

        // A QPointer turns null when its object is destroyed. These are taken while everything is
        // alive, because pFrame and pSheet themselves would dangle after the close and may not be
        // used to ask.
        const QPointer<CMainFrame> pFrameAlive(pFrame);
        const QPointer<CMainDialog> pSheetAlive(pSheet);
        const QPointer<QWidget> pWindowAlive(pSheet->GetSafeHwnd());
        // The scan page is a member of the frame, not a separate allocation, so it has to go
        // together with the frame.
        const QPointer<CScanPage> pPageAlive(&pFrame->m_pageScan);
        // The zero timer fires only once the loop inside RunUntilQuit is running, so the close
        // arrives from within event handling, as a user's click does.
        QTimer::singleShot(0, pSheet->GetSafeHwnd(), [pSheet] { pSheet->GetSafeHwnd()->close(); });
        QVERIFY(RunUntilQuit(10000));

        QVERIFY(!pWindowAlive);
        QVERIFY(!pSheetAlive);
        QVERIFY(!pFrameAlive);
        QVERIFY(!pPageAlive);
        // The application object is still in scope here, so it has to have cleared its pointer to
        // the destroyed frame.
        QVERIFY(!app.m_pMainWnd);
        QVERIFY(fixture.Boxes().m_boxes.empty());
    }

    void qtTextsAreGermanButTheExchangeMessageStays()
    {
        SheetFixture fixture(SheetFixture::Start::ByTheApplication);
        CWizardApp app;
        QVERIFY(app.InitInstance());
        CMainFrame* pFrame = TheFrame();
        auto* pLength = qobject_cast<QLineEdit*>(pFrame->m_pageSettings.GetDlgItem(res::IDC_CABLE_LENGTH)->GetSafeHwnd());
        QVERIFY(pLength);

        QStringList menuTexts;
        {
            // The caller owns the menu that Qt builds. The inner block deletes it while the edit
            // still exists.
            const std::unique_ptr<QMenu> pMenu(pLength->createStandardContextMenu());
            for (const QAction* pAction : pMenu->actions()) {
                // Separators carry no text. Qt appends the shortcut after a tab, so
                // "&Kopieren\tStrg+C" is compared as "&Kopieren" only.
                if (!pAction->isSeparator())
                    menuTexts << pAction->text().section('\t', 0, 0);
            }
        }
        QCOMPARE(menuTexts, QStringList({"&Rückgängig", "Wieder&herstellen", "&Ausschneiden", "&Kopieren",
                                         "Einf&ügen", "Löschen", "Alles auswählen"}));
        // This box is not shown; it only makes Qt supply its standard button texts. It is gone at
        // the end of the test, before cleanup counts the windows.
        const QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
        QCOMPARE(buttons.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Ja"));
        QStringList arrowNames;
        for (const QToolButton* pArrow : pFrame->m_pageSettings.GetDlgItem(res::IDC_CABLE_SPIN)->GetSafeHwnd()->findChildren<QToolButton*>())
            arrowNames << pArrow->accessibleName();
        QCOMPARE(arrowNames, QStringList({"Erhöhen", "Senken"}));

        // An empty field is no integer, so leaving the page fails in the data exchange. Its
        // English message is the only box: the refusal for an untested card does not follow it.
        pLength->clear();
        pFrame->m_pSheet->SetActivePage(kScanPage);
        QVERIFY(Settle());
        QCOMPARE(fixture.BoxTexts(), QStringList{QStringLiteral("Please enter an integer.")});

        pFrame->m_pSheet->GetSafeHwnd()->close();
        QVERIFY(RunUntilQuit(10000));
    }

    void failedMediaFrameworkShowsOneBoxAndNoWindow()
    {
        SheetFixture fixture(SheetFixture::Start::ByTheApplication);
        // Has to be set before InitInstance; cleanup puts the empty check back for the tests that
        // follow.
        platform::SetMediaFrameworkCheck([] { return false; });
        CWizardApp app;
        QVERIFY(!app.InitInstance());
        QCOMPARE(fixture.Boxes().m_boxes.size(), size_t{1});
        QCOMPARE(fixture.Boxes().m_boxes[0].nType, platform::MB_OK);
        QCOMPARE(fixture.Boxes().m_boxes[0].strCaption, QStringLiteral("Zeltafinder"));
        QCOMPARE(fixture.Boxes().m_boxes[0].strText, platform::AfxLoadString(100));
        // If the string could not be loaded, both sides of the comparison above could be empty and
        // still match.
        QVERIFY(!fixture.Boxes().m_boxes[0].strText.isEmpty());
        // Counts hidden windows too, so not even the frame that a normal start keeps hidden may
        // exist.
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
        QVERIFY(!app.m_pMainWnd);
    }
};

ZF_TEST_MAIN(TestApp)
#include "tst_app.moc"
