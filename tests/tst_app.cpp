// The whole program from its application object: what the user sees first, the start beside the
// media framework's check and the failed start, and the end from any page.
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
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace {

// A top-level widget that exists but is not shown stays out of the list. Comparing the result with
// a list of one widget therefore proves both that this one is up and that no second window is.
QList<QWidget*> VisibleTopLevels()
{
    QList<QWidget*> visible;
    for (QWidget* pWidget : QApplication::topLevelWidgets()) {
        if (pWidget->isVisible())
            visible << pWidget;
    }
    return visible;
}

// Needs a living application object, since the result of AfxGetApp() is followed unchecked. While
// the main window is null the result is null too, which the checks further down test for before
// they go on to the sheet.
CMainFrame* TheFrame()
{
    return static_cast<CMainFrame*>(platform::AfxGetApp()->m_pMainWnd);
}

// Every window that goes on the screen, in order: a message box by its text, any other window by
// its title. A message box is answered OK once it is there.
class ScreenRecorder : public QObject {
public:
    // A filter on the application object sees the events of the other objects in its thread, so
    // the QApplication must exist first. Create the recorder before InitInstance, or windows shown
    // during the start are missed.
    ScreenRecorder() { QApplication::instance()->installEventFilter(this); }
    ~ScreenRecorder() override { QApplication::instance()->removeEventFilter(this); }
    ScreenRecorder(const ScreenRecorder&) = delete;
    ScreenRecorder& operator=(const ScreenRecorder&) = delete;

    QStringList m_shown;

protected:
    // Returns false on each path, so the recorder watches and never swallows an event.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        // The native window is shown after its widget heard of the show, unless it stays off the screen.
        auto* pWindow = qobject_cast<QWindow*>(pWatched);
        // Qt sends a Show event to the widget and another to its QWindow. Counting the QWindow's
        // alone gives one entry for each time a window is shown.
        if (pEvent->type() != QEvent::Show || !pWindow)
            return false;
        // The event names a QWindow, but text and title belong to the widget, so the owner is
        // looked up by its window handle. A QWindow that belongs to no top-level widget leaves no
        // entry.
        for (QWidget* pWidget : QApplication::topLevelWidgets()) {
            if (pWidget->windowHandle() != pWindow)
                continue;
            if (auto* pBox = qobject_cast<QMessageBox*>(pWidget)) {
                m_shown << pBox->text();
                // The click waits for the next turn of the event loop, when the box has finished
                // showing. With pBox as context the timer is dropped if the box dies first. The
                // box must have an OK button.
                QTimer::singleShot(0, pBox, [pBox] { pBox->button(QMessageBox::Ok)->click(); });
            } else {
                m_shown << pWidget->windowTitle();
            }
        }
        return false;
    }
};

// The full title, as the recorder notes it; the three spaces after the name are part of the
// comparison.
const QString kSheetCaption = QStringLiteral("Zeltafinder   Fernsehen aus der Steckdose, vom Zeltafinder-Team");

} // namespace

class TestApp : public QObject {
    Q_OBJECT
private slots:
    // Runs before the data functions as well, one of which loads a string by its resource id.
    void initTestCase() { RegisterTestResources(); }
    void cleanup()
    {
        // The check is set program-wide, and the tests' lambdas capture locals by reference. It
        // has to go before the next test starts, or it would reach into a finished one.
        platform::SetMediaFrameworkCheck({});
        // No event loop runs between tests, so objects given to deleteLater would linger and be
        // counted by the next line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void showsOnlyTheSheet()
    {
        SheetFixture fixture(SheetFixture::Start::ByTheApplication);
        CWizardApp app;
        QVERIFY(app.InitInstance());
        CMainFrame* pFrame = TheFrame();
        QWidget* pSheet = pFrame->m_pSheet->GetSafeHwnd();

        QCOMPARE(VisibleTopLevels(), QList<QWidget*>{pSheet});
        QVERIFY(!pFrame->GetSafeHwnd()->isVisible());
        QVERIFY(pSheet->windowTitle().startsWith(QStringLiteral("Zeltafinder   ")));
        // The prefix alone is 14 characters, so a title that stops after the spaces fails here.
        QVERIFY(pSheet->windowTitle().size() > QStringLiteral("Zeltafinder   ").size());
        const Qt::WindowFlags flags = pSheet->windowFlags();
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(pSheet->findChildren<QDialogButtonBox*>().isEmpty());
        // The pages may have push buttons of their own; just the standard ones of a property sheet
        // are ruled out, by their English and German texts.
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
        // QCOMPARE leaves the test function when it fails, so the index on the next line is not
        // reached with an empty list.
        QCOMPARE(fixture.Boxes().m_boxes.size(), size_t{1});
        QCOMPARE(fixture.Boxes().m_boxes[0].pOwner.data(), pSheet->GetSafeHwnd());
        pSheet->GetSafeHwnd()->close();
        QVERIFY(RunUntilQuit(10000));
    }

    void closingTheSheetOnAnyPageEndsTheProgram_data()
    {
        QTest::addColumn<int>("nPage");
        // Relies on the page numbers being consecutive from the settings page to the feedback
        // page.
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
        // Sets by hand what the earlier pages would have found out. Without a tested card the
        // sheet refuses to turn to the scan page, and the case would end at SetActivePage.
        pSheet->m_bAdapterTested = true;
        pSheet->m_bChannelFound = true;
        pFrame->m_pageScan.m_nChannels = 1;
        QVERIFY(pSheet->SetActivePage(nPage));

        // A QPointer turns null when its object is destroyed, so the end can be checked without
        // touching freed memory. The scan page is a member of the frame and has to go with it.
        const QPointer<CMainFrame> pFrameAlive(pFrame);
        const QPointer<CMainDialog> pSheetAlive(pSheet);
        const QPointer<QWidget> pWindowAlive(pSheet->GetSafeHwnd());
        const QPointer<CScanPage> pPageAlive(&pFrame->m_pageScan);
        // Posted rather than called, so that the close arrives while RunUntilQuit is running the
        // event loop, as a user's click would.
        QTimer::singleShot(0, pSheet->GetSafeHwnd(), [pSheet] { pSheet->GetSafeHwnd()->close(); });
        QVERIFY(RunUntilQuit(10000));

        QVERIFY(!pWindowAlive);
        QVERIFY(!pSheetAlive);
        QVERIFY(!pFrameAlive);
        QVERIFY(!pPageAlive);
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
            // The caller owns the menu that createStandardContextMenu returns; the inner block
            // deletes it before the test goes on.
            const std::unique_ptr<QMenu> pMenu(pLength->createStandardContextMenu());
            for (const QAction* pAction : pMenu->actions()) {
                // Qt puts the shortcut after a tab in the same text. The part before it is kept,
                // so "&Kopieren", a tab and "Ctrl+C" become "&Kopieren".
                if (!pAction->isSeparator())
                    menuTexts << pAction->text().section('\t', 0, 0);
            }
        }
        QCOMPARE(menuTexts, QStringList({"&Rückgängig", "Wieder&herstellen", "&Ausschneiden", "&Kopieren",
                                         "Einf&ügen", "Löschen", "Alles auswählen"}));
        const QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
        QCOMPARE(buttons.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Ja"));
        QStringList arrowNames;
        for (const QToolButton* pArrow : pFrame->m_pageSettings.GetDlgItem(res::IDC_CABLE_SPIN)->GetSafeHwnd()->findChildren<QToolButton*>())
            arrowNames << pArrow->accessibleName();
        QCOMPARE(arrowNames, QStringList({"Erhöhen", "Senken"}));

        // An empty length makes the sheet complain when the page is left. That message comes from
        // the data exchange and not from Qt's translated texts, so it is expected in English.
        pLength->clear();
        pFrame->m_pSheet->SetActivePage(kScanPage);
        QVERIFY(Settle());
        QCOMPARE(fixture.BoxTexts(), QStringList{QStringLiteral("Please enter an integer.")});

        pFrame->m_pSheet->GetSafeHwnd()->close();
        QVERIFY(RunUntilQuit(10000));
    }

    void theSheetIsBuiltWhileTheCheckRunsAndShownOnceItPassed()
    {
        SheetFixture fixture(SheetFixture::Start::ByTheApplication);
        const ScreenRecorder screen;
        bool bSheetBuilt = false;
        // A start value that is not empty: if the check were never called, the comparison with an
        // empty list would fail instead of passing unnoticed.
        QStringList shownBeforeTheAnswer{QStringLiteral("not asked")};
        // Has to be set before InitInstance, which is where the start asks for the check.
        platform::SetMediaFrameworkCheck([&] {
            bSheetBuilt = TheFrame() && TheFrame()->m_pSheet && TheFrame()->m_pSheet->GetSafeHwnd();
            shownBeforeTheAnswer = screen.m_shown;
            return true;
        });
        CWizardApp app;
        QVERIFY(app.InitInstance());
        QVERIFY(bSheetBuilt);
        QCOMPARE(shownBeforeTheAnswer, QStringList{});
        QCOMPARE(screen.m_shown, QStringList{kSheetCaption});
        QVERIFY(TheFrame()->m_pSheet->GetSafeHwnd()->isVisible());
        TheFrame()->m_pSheet->GetSafeHwnd()->close();
        QVERIFY(RunUntilQuit(10000));
    }

    // Without a card, the settings page tells so while the sheet is built: that box, too, waits for
    // the check, and a failed check shows nothing but its own box.
    void aBoxOfTheStartWaitsForTheCheck_data()
    {
        QTest::addColumn<bool>("bPasses");
        QTest::addColumn<QStringList>("shown");
        // The order counts: the box held back during the check comes first, then the sheet. In the
        // failed row the box about the network card never appears.
        QTest::newRow("passed") << true << QStringList{QStringLiteral("Keine Netzwerkkarte gefunden."), kSheetCaption};
        QTest::newRow("failed") << false << QStringList{platform::AfxLoadString(res::IDS_MEDIA_INIT_FAILED)};
    }

    void aBoxOfTheStartWaitsForTheCheck()
    {
        QFETCH(bool, bPasses);
        QFETCH(QStringList, shown);
        // With real message boxes they pass over the screen, where the recorder notes and answers
        // them. The fixture's default collects them in Boxes() instead.
        SheetFixture fixture(SheetFixture::Start::ByTheApplication, SheetFixture::MessageBoxes::Real);
        fixture.Adapters().SetAdapters({});
        const ScreenRecorder screen;
        QStringList shownBeforeTheAnswer{QStringLiteral("not asked")};
        platform::SetMediaFrameworkCheck([&] {
            shownBeforeTheAnswer = screen.m_shown;
            return bPasses;
        });
        CWizardApp app;
        QCOMPARE(app.InitInstance(), bPasses);
        QCOMPARE(shownBeforeTheAnswer, QStringList{});
        QCOMPARE(screen.m_shown, shown);
        // After a failed start there is no sheet to close and no event loop to wait for.
        if (bPasses) {
            TheFrame()->m_pSheet->GetSafeHwnd()->close();
            QVERIFY(RunUntilQuit(10000));
        }
    }

    void failedMediaFrameworkShowsOneBoxAndNoWindow()
    {
        SheetFixture fixture(SheetFixture::Start::ByTheApplication);
        const ScreenRecorder screen;
        bool bSheetBuilt = false;
        platform::SetMediaFrameworkCheck([&bSheetBuilt] {
            bSheetBuilt = TheFrame() && TheFrame()->m_pSheet;
            return false;
        });
        CWizardApp app;
        QVERIFY(!app.InitInstance());
        // Built while the check ran, and never on the screen.
        QVERIFY(bSheetBuilt);
        // The fixture collects the message box here, so the recorder stays empty although one box
        // was asked for.
        QCOMPARE(screen.m_shown, QStringList{});
        QCOMPARE(fixture.Boxes().m_boxes.size(), size_t{1});
        QCOMPARE(fixture.Boxes().m_boxes[0].nType, platform::MB_OK);
        QCOMPARE(fixture.Boxes().m_boxes[0].strCaption, QStringLiteral("Zeltafinder"));
        QCOMPARE(fixture.Boxes().m_boxes[0].strText, platform::AfxLoadString(100));
        // Without this, a string that failed to load could match an equally empty box text.
        QVERIFY(!fixture.Boxes().m_boxes[0].strText.isEmpty());
        // Checked before cleanup() deletes what is still pending, so the failed start must have
        // removed its windows itself.
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
        QVERIFY(!app.m_pMainWnd);
    }
};

ZF_TEST_MAIN(TestApp)
#include "tst_app.moc"
