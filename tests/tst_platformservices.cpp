// Window timers, the random generator and the real message boxes.
#include "tests/support/SheetFixture.h"
#include "tests/support/TestMain.h"

#include "platform/win/MessageBox.h"
#include "platform/base/RandomGenerator.h"
#include "platform/win/Wnd.h"

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// Tries window timers, the random sequence and real message boxes on live Qt widgets. TimerWindow
// notes the id of each tick, and the timer tests judge by that list. A message box blocks its
// caller, so a BoxCloser has to be made before the call that opens one: its queued poll then runs
// inside the box's own event loop, copies what the box shows into fields and clicks OK. The call
// returns after that, and the test reads the fields.
class TimerWindow : public platform::CWnd {
public:
    std::vector<platform::UINT_PTR> m_ticks;

protected:
    void OnTimer(platform::UINT_PTR nIDEvent) override { m_ticks.push_back(nIDEvent); }
};

// Closes the next real message box once it is modal, noting what it showed.
struct BoxCloser {
    BoxCloser()
    {
        // Queued rather than called, as no box is open yet. The lambda holds this, so the closer
        // has to live until the poll has found its box.
        QTimer::singleShot(0, [this] { CloseWhenShown(); });
    }
    void CloseWhenShown()
    {
        auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Also taken when the modal widget is no QMessageBox. The poll repeats every 10 ms and
        // ends only with a box found.
        if (!pBox) {
            QTimer::singleShot(10, [this] { CloseWhenShown(); });
            return;
        }
        // Everything is noted before the click, which ends the box; afterwards the test has these
        // copies only.
        icon = pBox->icon();
        caption = pBox->windowTitle();
        text = pBox->text();
        pParent = pBox->parentWidget();
        rcBox = pBox->frameGeometry();
        rcScreen = pBox->screen()->availableGeometry();
        QAbstractButton* pOk = pBox->button(QMessageBox::Ok);
        // The button's corner is mapped into the box's coordinates: a button pushed past the box's
        // edge would still count as visible, yet could not be reached.
        bOkInside = pOk->isVisible() && pBox->rect().contains(QRect(pOk->mapTo(pBox, QPoint()), pOk->size()));
        if (const auto* pView = pBox->findChild<QPlainTextEdit*>())
            scrolledText = pView->toPlainText();
        pOk->click();
    }
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    QString text;
    QWidget* pParent = nullptr;
    QRect rcBox;
    QRect rcScreen;
    bool bOkInside = false;
    QString scrolledText; // empty unless the text was put into a scrolling view
};

} // namespace

class TestPlatformServices : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterTestResources(); }

    void timersRunByIdAndRestart()
    {
        QWidget window;
        TimerWindow wnd;
        QCOMPARE(wnd.SetTimer(42, 10), platform::UINT_PTR{0}); // no window yet
        wnd.Attach(&window);
        QCOMPARE(wnd.SetTimer(42, 10), platform::UINT_PTR{42});
        // Runs beside 42 with a period too long to tick during the wait, so a 1 in the list would
        // mean that the ids are mixed up.
        QCOMPARE(wnd.SetTimer(1, 5000), platform::UINT_PTR{1});
        QTRY_VERIFY(wnd.m_ticks.size() >= 2);
        QVERIFY(std::all_of(wnd.m_ticks.begin(), wnd.m_ticks.end(), [](auto id) { return id == 42; }));

        QVERIFY(wnd.KillTimer(42));
        QVERIFY(!wnd.KillTimer(42));
        // Without the clearing, earlier ticks would hide a late one. The 50 ms that follow are
        // five periods of the killed timer.
        wnd.m_ticks.clear();
        QTest::qWait(50);
        QVERIFY(wnd.m_ticks.empty());
        // Setting a running id again starts its period anew, with the new period.
        QCOMPARE(wnd.SetTimer(1, 10), platform::UINT_PTR{1});
        QTRY_VERIFY(!wnd.m_ticks.empty());
        QCOMPARE(wnd.m_ticks.front(), platform::UINT_PTR{1});
    }

    void timersGoWithTheirWindow()
    {
        // On the heap, so that the window can be deleted while wnd, attached to it, lives on.
        auto* pWindow = new QWidget;
        TimerWindow wnd;
        wnd.Attach(pWindow);
        wnd.SetTimer(42, 10);
        delete pWindow;
        QTest::qWait(40);
        // Four periods have passed without a tick; the id has gone as well, so killing it reports
        // false.
        QVERIFY(wnd.m_ticks.empty());
        QVERIFY(!wnd.KillTimer(42));
    }

    void randomGeneratorGivesTheKnownSequence()
    {
        platform::CRandomGenerator generator;
        const std::vector<int> first = {generator.Next(), generator.Next(), generator.Next(), generator.Next(),
                                        generator.Next()};
        // The well-known first numbers of the Windows C runtime's rand() when it is not seeded.
        QCOMPARE(first, (std::vector<int>{41, 18467, 6334, 26500, 19169}));
        // The program's generator is one state shared by every caller.
        platform::CRandomGenerator copy = platform::GetRandomGenerator();
        // The copy took over the shared state without moving it on, so it foretells what rand()
        // draws. The second call shows that rand() advances the shared state and does not start
        // anew.
        QCOMPARE(platform::rand(), copy.Next());
        QCOMPARE(platform::rand(), copy.Next());
    }

    void realMessageBoxesShowCaptionAndIcon_data()
    {
        QTest::addColumn<platform::UINT>("nType");
        QTest::addColumn<int>("icon");
        QTest::newRow("OK without icon: exclamation") << platform::MB_OK << int(QMessageBox::Warning);
        QTest::newRow("warning") << platform::MB_ICONWARNING << int(QMessageBox::Warning);
        QTest::newRow("error") << platform::MB_ICONERROR << int(QMessageBox::Critical);
        QTest::newRow("information") << platform::MB_ICONINFORMATION << int(QMessageBox::Information);
    }

    void realMessageBoxesShowCaptionAndIcon()
    {
        QFETCH(platform::UINT, nType);
        QFETCH(int, icon);
        BoxCloser closer;
        // Returns once the closer has clicked OK, so the closer's fields may be read from here on.
        QCOMPARE(platform::AfxMessageBox(QStringLiteral("Hallo"), nType), platform::IDOK);
        QCOMPARE(int(closer.icon), icon);
        QCOMPARE(closer.caption, QStringLiteral("Zeltafinder"));
        QCOMPARE(closer.text, QStringLiteral("Hallo"));
    }

    void realMessageBoxStaysOnTheScreen_data()
    {
        QTest::addColumn<QString>("strText");
        QTest::addColumn<bool>("bScrolls");
        const auto lines = [](const QString& strLine) {
            QString strText = QStringLiteral("Folgender Text wurde kopiert:\n\n");
            for (int i = 0; i < 7; ++i)
                strText += QStringLiteral("Feld:\t") + strLine + QStringLiteral("\r\n");
            return strText + QStringLiteral("\nEnde.");
        };
        QString strWords;
        while (strWords.size() < 32767)
            strWords += QStringLiteral("Wort ");
        // "Wort " has five characters, so the loop stops at 32770, the first multiple of five that
        // is not below 32767, and the rest is cut off.
        strWords.truncate(32767);
        QTest::newRow("a few short lines: the label as usual") << lines(QStringLiteral("EnBW")) << false;
        QTest::newRow("one word wider than the screen")
            << QStringLiteral("EVU:\tEnBW %1\r\nEnde.").arg(QString(150, u'x')) << true;
        QTest::newRow("long words that cannot wrap") << lines(QString(32767, u'x')) << true;
        QTest::newRow("long lines of short words") << lines(strWords) << true;
    }

    void realMessageBoxStaysOnTheScreen()
    {
        QFETCH(QString, strText);
        QFETCH(bool, bScrolls);
        BoxCloser closer;
        platform::AfxMessageBox(strText, platform::MB_OK);
        // Only the size is judged, not where the box stands: a rectangle of the same size is laid
        // at the top left corner of the available area and has to fit in there.
        QVERIFY2(closer.rcScreen.contains(QRect(QPoint(), closer.rcBox.size()).translated(closer.rcScreen.topLeft())),
                 qPrintable(QStringLiteral("box %1 x %2").arg(closer.rcBox.width()).arg(closer.rcBox.height())));
        QVERIFY(closer.bOkInside);
        // The text property keeps the caller's text with its CR LF, even when a scrolling view
        // displays it.
        QCOMPARE(closer.text, strText);
        // Everything can still be read: the view holds the whole text, its line ends as lines.
        QCOMPARE(closer.scrolledText, bScrolls ? QString(strText).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                               : QString());
    }

    void realMessageBoxIsModalToTheVisibleSheet()
    {
        SheetFixture fixture(SheetFixture::Start::Built, SheetFixture::MessageBoxes::Real);
        BoxCloser closer;
        fixture.Sheet()->SetActivePage(kScanPage); // refused with a real box
        // Noted by the closer while the box was open; by now the box has been closed.
        QCOMPARE(closer.pParent, fixture.Window());
        QVERIFY(Settle());
        QCOMPARE(fixture.Sheet()->GetActiveIndex(), kSettingsPage);
    }
};

ZF_TEST_MAIN(TestPlatformServices)
#include "tst_platformservices.moc"
