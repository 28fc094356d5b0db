// The sheet on a laptop's screen of 1366x768 at the scale the run is given (QT_SCALE_FACTOR, as a
// desktop scaled to 150 % or 200 % sets it; tests/CMakeLists.txt runs this at 100 %, 150 % and 200 %):
// inside the screen's work area with its title and tab row, every page reachable by scrolling where the
// screen is too small for it, and no text cut off.
#include "tests/support/SheetFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/VirtualScreen.h"

#include "pages/scan/ScanPage.h"
#include "platform/win/DropDownList.h"
#include "platform/win/QtMessageBoxService.h"
#include "platform/win/Wnd.h"
#include "res/resource.h"

#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QAbstractItemView>
#include <QTabBar>
#include <QTest>
#include <QTimer>

namespace {

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;
const char* const kLongCard = "Intel Corporation 82540EM Gigabit Ethernet Controller (PRO/1000 MT Desktop Adapter)";

QRect GlobalRect(const QWidget* pWidget)
{
    return QRect(pWidget->mapToGlobal(QPoint(0, 0)), pWidget->size());
}

// A sheet on which every page opens, with a card whose name is longer than its field.
void OpenEveryPage(SheetFixture& fixture)
{
    fixture.Adapters().SetAdapters({{"eth0", kLongCard, platform::MIB_IF_TYPE_ETHERNET}});
    fixture.BuildSheet();
    fixture.Sheet()->m_bAdapterTested = true;
    fixture.Sheet()->m_bChannelFound = true;
    fixture.Scan().m_lstFiles.AddTail(QStringLiteral("/home/user/Videos/a.mpg"));
    fixture.Scan().m_nChannels = 1;
    fixture.Scan().m_nGain = 101;
}

QScrollArea* PageArea(const SheetFixture& fixture)
{
    return fixture.Window()->findChild<QScrollArea*>();
}

} // namespace

class TestWindowFit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RegisterTestResources();
        const QScreen* pScreen = QGuiApplication::primaryScreen();
        qInfo("screen %dx%d at %.2f device pixels per pixel", pScreen->geometry().width(), pScreen->geometry().height(),
              pScreen->devicePixelRatio());
        // The screen in device pixels, to the pixel that the scale rounds away.
        const QSize device = pScreen->geometry().size() * pScreen->devicePixelRatio();
        QVERIFY(std::abs(device.width() - kScreenWidth) <= 1 && std::abs(device.height() - kScreenHeight) <= 1);
    }
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void sheetLiesInsideTheWorkArea()
    {
        SheetFixture fixture(SheetFixture::Start::Later);
        OpenEveryPage(fixture);
        QWidget* pWindow = fixture.Window();
        QVERIFY(QTest::qWaitForWindowExposed(pWindow));
        const QRect rcArea = pWindow->screen()->availableGeometry();
        qInfo("window %dx%d at (%d, %d), every page whole at %dx%d", pWindow->width(), pWindow->height(), pWindow->x(),
              pWindow->y(), pWindow->maximumWidth(), pWindow->maximumHeight());
        QVERIFY(rcArea.contains(pWindow->frameGeometry()));
        QVERIFY(rcArea.contains(GlobalRect(fixture.Sheet()->GetTabControl())));
        // As large as every page whole, where the area allows; else the area itself.
        QCOMPARE(pWindow->size(), pWindow->maximumSize().boundedTo(rcArea.size()));
        const bool bFits = pWindow->maximumSize() == pWindow->maximumSize().boundedTo(rcArea.size());
        QCOMPARE(PageArea(fixture)->verticalScrollBar()->isVisible() || PageArea(fixture)->horizontalScrollBar()->isVisible(),
                 !bFits);
        // Where the pages scroll up and down, the scroll bar takes room beside them, not their width.
        if (!bFits && pWindow->maximumWidth() <= rcArea.width())
            QVERIFY(!PageArea(fixture)->horizontalScrollBar()->isVisible());
        // Centred where it fits.
        if (bFits)
            QVERIFY((pWindow->frameGeometry().center() - rcArea.center()).manhattanLength() <= 2);
    }

    void everyControlIsScrolledIntoViewByTheKeyboard_data()
    {
        QTest::addColumn<int>("nPage");
        QTest::newRow("Einstellungen") << kSettingsPage;
        QTest::newRow("Scannen") << kScanPage;
        QTest::newRow("Abspielen") << kPlayPage;
        QTest::newRow("Feedback") << kFeedbackPage;
    }

    void everyControlIsScrolledIntoViewByTheKeyboard()
    {
        QFETCH(int, nPage);
        SheetFixture fixture(SheetFixture::Start::Later);
        OpenEveryPage(fixture);
        QVERIFY(fixture.Activate());
        QVERIFY(fixture.Sheet()->SetActivePage(nPage));
        QVERIFY(Settle());
        QWidget* pViewport = PageArea(fixture)->viewport();
        QWidget* pPage = fixture.Sheet()->GetPage(nPage)->GetSafeHwnd();
        int nReached = 0;
        for (QWidget* pControl : pPage->findChildren<QWidget*>()) {
            if (!(pControl->focusPolicy() & Qt::TabFocus) || !pControl->isEnabled() || !pControl->isVisible())
                continue;
            pControl->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(pControl->hasFocus());
            QVERIFY2(GlobalRect(pViewport).contains(GlobalRect(pControl)), qPrintable(pControl->accessibleName()));
            ++nReached;
        }
        QVERIFY(nReached > 0);
        // The tab row never scrolls away.
        QVERIFY(fixture.Window()->rect().contains(fixture.Sheet()->GetTabControl()->geometry()));
    }

    void noTextIsCut_data()
    {
        QTest::addColumn<int>("nPage");
        QTest::newRow("Einstellungen") << kSettingsPage;
        QTest::newRow("Scannen") << kScanPage;
        QTest::newRow("Abspielen") << kPlayPage;
        QTest::newRow("Feedback") << kFeedbackPage;
    }

    void noTextIsCut()
    {
        QFETCH(int, nPage);
        SheetFixture fixture(SheetFixture::Start::Later);
        OpenEveryPage(fixture);
        QVERIFY(fixture.Sheet()->SetActivePage(nPage));
        QVERIFY(Settle());
        QWidget* pPage = fixture.Sheet()->GetPage(nPage)->GetSafeHwnd();
        for (const QLabel* pLabel : pPage->findChildren<QLabel*>()) {
            const QSize need = pLabel->wordWrap() ? QSize(0, pLabel->heightForWidth(pLabel->width())) : pLabel->sizeHint();
            QVERIFY2(pLabel->width() >= need.width() && pLabel->height() >= need.height(), qPrintable(pLabel->text()));
        }
        for (const QGroupBox* pBox : pPage->findChildren<QGroupBox*>()) {
            // The title, and the frame's corner it stands in.
            const int nTitle = pBox->fontMetrics().horizontalAdvance(pBox->title()) + 2 * pBox->fontMetrics().height();
            QVERIFY2(pBox->width() >= nTitle, qPrintable(pBox->title()));
        }
        for (const QPushButton* pButton : pPage->findChildren<QPushButton*>()) {
            const int nText = pButton->fontMetrics().horizontalAdvance(platform::SpokenText(pButton->text()));
            QVERIFY2(pButton->width() >= nText + 2 * pButton->fontMetrics().averageCharWidth(), qPrintable(pButton->text()));
        }
    }

    void aLongCardNameIsShownWhole()
    {
        SheetFixture fixture(SheetFixture::Start::Later);
        OpenEveryPage(fixture);
        QVERIFY(fixture.Activate());
        auto* pCombo = qobject_cast<platform::CDropDownList*>(fixture.Settings().GetDlgItem(res::IDC_ADAPTER)->GetSafeHwnd());
        QVERIFY(pCombo);
        // Too long for its field at any scale: its start and its end stay in view, the whole name is its
        // tool tip and the open list's entry.
        const QString strShown = pCombo->ShownText();
        QVERIFY(strShown != QString::fromUtf8(kLongCard));
        QVERIFY(strShown.contains(QChar(0x2026)));
        QVERIFY(strShown.startsWith(QStringLiteral("Intel")));
        QVERIFY(strShown.endsWith(QStringLiteral("Adapter)")));
        QCOMPARE(pCombo->toolTip(), QString::fromUtf8(kLongCard));
        pCombo->showPopup();
        QTRY_VERIFY(pCombo->view()->isVisible());
        const int nNeeded = pCombo->view()->fontMetrics().horizontalAdvance(QString::fromUtf8(kLongCard));
        const int nRoom = std::min(nNeeded, pCombo->screen()->availableGeometry().width() * 9 / 10);
        QVERIFY2(pCombo->view()->viewport()->width() >= nRoom,
                 qPrintable(QStringLiteral("%1 < %2").arg(pCombo->view()->viewport()->width()).arg(nRoom)));
        pCombo->hidePopup();
    }

    void messageBoxTitleIsWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("Bestanden") << "Bestanden";
        QTest::newRow("Speicherprobleme") << "Speicherprobleme";
    }

    void messageBoxTitleIsWhole()
    {
        QFETCH(QString, text);
        const QString strCaption = QStringLiteral("Zeltafinder");
        int nWidth = 0;
        QTimer::singleShot(0, [&nWidth] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            nWidth = QApplication::activeModalWidget()->width();
            qobject_cast<QMessageBox*>(QApplication::activeModalWidget())->accept();
        });
        platform::CQtMessageBoxService().Show(nullptr, strCaption, text, platform::MB_ICONINFORMATION);
        QFont font = QApplication::font();
        font.setBold(true);
        const QFontMetrics metrics(font);
        // The caption in a bold title font, beside a title bar's close box and two more buttons, each about
        // two lines of that font wide.
        QVERIFY2(nWidth >= metrics.horizontalAdvance(strCaption) + 3 * 2 * metrics.height(), qPrintable(QString::number(nWidth)));
    }
};

ZF_TEST_MAIN_ON_SCREEN(TestWindowFit, kScreenWidth, kScreenHeight)
#include "tst_windowfit.moc"
