// What a screen reader is told, read through Qt's accessibility interfaces with the events it is sent:
// the card list's chosen entry, the focus on the current tab and the page changes, the pages in the
// tree, the first field of a page, the cable length's steps, the channel count and the signal.
#include "tests/support/SheetFixture.h"
#include "tests/support/TestMain.h"

#include "pages/scan/ScanPage.h"
#include "pages/scan/SignalReport.h"
#include "platform/win/Announcer.h"
#include "platform/win/UpDownControl.h"
#include "res/resource.h"

#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QAccessibleValueInterface>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include <vector>

namespace {

// One event as a screen reader's bridge receives it: what it is about, and the name that node has then.
struct Sent {
    QAccessible::Event type;
    QAccessibleInterface* pNode;
    QString strName;
    QString strValue;
    bool bFocused;
    qint64 nAt; // ms, on the test program's clock
};

std::vector<Sent>* g_pSent = nullptr;

void Record(QAccessibleEvent* pEvent)
{
    if (!g_pSent)
        return;
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    QAccessibleInterface* pNode = pEvent->accessibleInterface();
    if (!pNode) {
        g_pSent->push_back({pEvent->type(), nullptr, {}, {}, false, clock.elapsed()});
        return;
    }
    g_pSent->push_back({pEvent->type(), pNode, pNode->text(QAccessible::Name), pNode->text(QAccessible::Value),
                        bool(pNode->state().focused), clock.elapsed()});
}

// Turns Qt's accessibility on, as a screen reader's bridge does, and records every event for the life
// of a test.
class EventRecorder {
public:
    EventRecorder()
    {
        Platform()->setActive(true);
        g_pSent = &m_sent;
        QAccessible::installUpdateHandler(&Record);
    }
    ~EventRecorder()
    {
        QAccessible::installUpdateHandler(nullptr);
        g_pSent = nullptr;
        Platform()->setActive(false);
    }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    // The names of the nodes that got the focus, in order.
    QStringList Focused() const { return Names(QAccessible::Focus); }
    // What the window's notice told, in order.
    QStringList Notices() const { return Names(QAccessible::ObjectShow); }
    QStringList Names(QAccessible::Event type) const
    {
        QStringList names;
        for (const Sent& sent : m_sent) {
            if (sent.type == type)
                names << sent.strName;
        }
        return names;
    }
    std::vector<Sent> Of(QAccessible::Event type) const
    {
        std::vector<Sent> of;
        for (const Sent& sent : m_sent) {
            if (sent.type == type)
                of.push_back(sent);
        }
        return of;
    }
    const std::vector<Sent>& All() const { return m_sent; }
    void Clear() { m_sent.clear(); }

private:
    static QPlatformAccessibility* Platform()
    {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }

    std::vector<Sent> m_sent;
};

QWidget* Control(const SheetFixture& fixture, int nPage, int nID)
{
    return platform::FindDlgItem(fixture.Sheet()->GetPage(nPage)->GetSafeHwnd(), nID);
}

QAccessibleInterface* Node(QObject* pObject)
{
    return QAccessible::queryAccessibleInterface(pObject);
}

// The chain of nodes from pNode up to the window, pNode left out.
QList<QAccessibleInterface*> Ancestors(QAccessibleInterface* pNode)
{
    QList<QAccessibleInterface*> ancestors;
    for (QAccessibleInterface* pParent = pNode->parent(); pParent && pParent->role() != QAccessible::Application;
         pParent = pParent->parent())
        ancestors << pParent;
    return ancestors;
}

// A sample whose bar ends at lo and hi pixels from the centre line of a chart of half-height H.
CFreqSample SampleAt(int lo, int hi, int H)
{
    return {lo * 100.0 / H, hi * 100.0 / H};
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterTestResources(); }
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void cardListReadsItsLabelAndChosenCard()
    {
        EventRecorder events;
        SheetFixture fixture(SheetFixture::Start::Later);
        fixture.Adapters().SetAdapters({
            {"eth0", "Intel Ethernet I219-V", platform::MIB_IF_TYPE_ETHERNET},
            {"eth1", "Realtek RTL8111", platform::MIB_IF_TYPE_ETHERNET},
        });
        fixture.BuildSheet();
        QVERIFY(fixture.Activate());
        auto* pCombo = qobject_cast<QComboBox*>(Control(fixture, kSettingsPage, res::IDC_ADAPTER));
        QTRY_VERIFY(pCombo->hasFocus());

        QAccessibleInterface* pList = Node(pCombo);
        QCOMPARE(pList->role(), QAccessible::ComboBox);
        QCOMPARE(pList->text(QAccessible::Name), QStringLiteral("Netzwerkkarte:"));
        QCOMPARE(pList->text(QAccessible::Value), QStringLiteral("Intel Ethernet I219-V"));
        // The field's text is the chosen card, which is what a screen reader reads after the label.
        QVERIFY(pList->textInterface());
        QCOMPARE(pList->textInterface()->text(0, pList->textInterface()->characterCount()),
                 QStringLiteral("Intel Ethernet I219-V"));
        QCOMPARE(pList->childCount(), 2);
        QCOMPARE(pList->child(1)->text(QAccessible::Name), QStringLiteral("Realtek RTL8111"));
        QVERIFY(pList->child(0)->state().selected);
        QVERIFY(!pList->child(1)->state().selected);

        events.Clear();
        QTest::keyClick(pCombo, Qt::Key_Down);
        QCOMPARE(pCombo->currentIndex(), 1);
        // The focus moves to the new entry, so that its name is read out.
        const std::vector<Sent> focus = events.Of(QAccessible::Focus);
        QCOMPARE(focus.size(), size_t(1));
        QCOMPARE(focus[0].pNode, pList->child(1));
        QCOMPARE(focus[0].strName, QStringLiteral("Realtek RTL8111"));
        QVERIFY(pList->child(1)->state().focused);
        QVERIFY(pList->child(1)->state().selected);
        QCOMPARE(pList->textInterface()->text(0, 100), QStringLiteral("Realtek RTL8111"));

        // A change made while the list has no focus moves no focus.
        fixture.Sheet()->GetTabControl()->setFocus();
        QTRY_VERIFY(!pCombo->hasFocus());
        events.Clear();
        pCombo->setCurrentIndex(0);
        QVERIFY(!events.Focused().contains(QStringLiteral("Intel Ethernet I219-V")));
    }

    void focusOnTheTabRowIsOnTheCurrentTab()
    {
        EventRecorder events;
        SheetFixture fixture;
        fixture.Sheet()->m_bAdapterTested = true;
        QVERIFY(fixture.Activate());
        QTabBar* pTabBar = fixture.Sheet()->GetTabControl();
        events.Clear();
        pTabBar->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(pTabBar->hasFocus());
        QVERIFY(Settle());

        // The bar's own focus comes first; the last focus, which a screen reader keeps, is the tab.
        QAccessibleInterface* pBar = Node(pTabBar);
        QVERIFY(!events.Of(QAccessible::Focus).empty());
        QCOMPARE(events.Of(QAccessible::Focus).back().pNode, pBar->child(kSettingsPage));
        QCOMPARE(events.Focused().back(), QStringLiteral("Einstellungen"));
        QVERIFY(pBar->child(kSettingsPage)->state().focused);

        events.Clear();
        QTest::keyClick(pTabBar, Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(Settle());
        QCOMPARE(fixture.Sheet()->GetActiveIndex(), kScanPage);
        QCOMPARE(events.Focused().back(), QStringLiteral("Scannen"));
        QVERIFY(pBar->child(kScanPage)->state().focused);
        QVERIFY(!pBar->child(kSettingsPage)->state().focused);
    }

    // The tab is told after the bar's own focus, later: a focus that has moved on by then keeps its place.
    void focusPassingOverTheTabRowEndsWhereItMoved()
    {
        EventRecorder events;
        SheetFixture fixture;
        QVERIFY(fixture.Activate());
        QTabBar* pTabBar = fixture.Sheet()->GetTabControl();
        QWidget* pList = Control(fixture, kSettingsPage, res::IDC_ADAPTER);
        events.Clear();
        pTabBar->setFocus(Qt::TabFocusReason);
        pList->setFocus(Qt::TabFocusReason);
        QVERIFY(Settle());
        QVERIFY(pList->hasFocus());
        QVERIFY(!events.Of(QAccessible::Focus).empty());
        QCOMPARE(events.Of(QAccessible::Focus).back().pNode, Node(pList));
    }

    void pageSwitchIsToldByThePagesName_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("bAdapterTested");
        QTest::addColumn<int>("nTarget");
        QTest::addColumn<int>("nFinal");
        QTest::addColumn<QString>("strFocus");
        QTest::newRow("Ctrl+Tab from a control") << "key" << true << kScanPage << kScanPage << "Verstärkungsfaktor";
        QTest::newRow("click on a tab") << "click" << true << kScanPage << kScanPage << "Verstärkungsfaktor";
        QTest::newRow("Ctrl+Tab on the tab row") << "tab row" << true << kScanPage << kScanPage << "Scannen";
        QTest::newRow("refusal's bounce back, from a control") << "key" << false << kScanPage << kSettingsPage
                                                               << "Netzwerkkarte:";
        QTest::newRow("refusal's bounce back, on the tab row") << "tab row" << false << kScanPage << kSettingsPage
                                                               << "Einstellungen";
        QTest::newRow("refusal's bounce back, clicked") << "click" << false << kScanPage << kSettingsPage
                                                        << "Netzwerkkarte:";
    }

    void pageSwitchIsToldByThePagesName()
    {
        QFETCH(QString, way);
        QFETCH(bool, bAdapterTested);
        QFETCH(int, nTarget);
        QFETCH(int, nFinal);
        QFETCH(QString, strFocus);
        EventRecorder events;
        SheetFixture fixture;
        fixture.Sheet()->m_bAdapterTested = bAdapterTested;
        QVERIFY(fixture.Activate());
        QTabBar* pTabBar = fixture.Sheet()->GetTabControl();
        QTRY_VERIFY(QApplication::focusWidget());
        if (way == "tab row") {
            pTabBar->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(pTabBar->hasFocus());
            QVERIFY(Settle());
        }
        events.Clear();
        if (way == "click")
            QTest::mouseClick(pTabBar, Qt::LeftButton, {}, pTabBar->tabRect(nTarget).center());
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(Settle());

        QCOMPARE(fixture.Sheet()->GetActiveIndex(), nFinal);
        QVERIFY(!events.Focused().isEmpty());
        QCOMPARE(events.Focused().back(), strFocus);
        // The node with the focus is a tab named by the page, or lies on a page named so.
        QAccessibleInterface* pFocus = events.Of(QAccessible::Focus).back().pNode;
        const QString strPage = pTabBar->tabText(nFinal);
        const QList<QAccessibleInterface*> ancestors = Ancestors(pFocus);
        const bool bNamedByPage = pFocus->text(QAccessible::Name) == strPage
            || std::any_of(ancestors.begin(), ancestors.end(), [&strPage](QAccessibleInterface* p) {
                   return p->role() == QAccessible::PropertyPage && p->text(QAccessible::Name) == strPage;
               });
        QVERIFY(bNamedByPage);
    }

    void noUnnamedContainerLiesOnThePathToAControl_data()
    {
        QTest::addColumn<int>("nPage");
        QTest::newRow("settings") << kSettingsPage;
        QTest::newRow("scan") << kScanPage;
        QTest::newRow("play") << kPlayPage;
        QTest::newRow("feedback") << kFeedbackPage;
    }

    void noUnnamedContainerLiesOnThePathToAControl()
    {
        QFETCH(int, nPage);
        EventRecorder events;
        SheetFixture fixture;
        fixture.Sheet()->m_bAdapterTested = true;
        fixture.Sheet()->m_bChannelFound = true;
        fixture.Scan().m_nChannels = 1;
        QVERIFY(fixture.Sheet()->SetActivePage(nPage));
        QWidget* pPage = fixture.Sheet()->GetPage(nPage)->GetSafeHwnd();
        QAccessibleInterface* pPageNode = Node(pPage);
        QCOMPARE(pPageNode->role(), QAccessible::PropertyPage);
        QCOMPARE(pPageNode->text(QAccessible::Name), fixture.Sheet()->GetTabControl()->tabText(nPage));
        // Between a control and the window: group boxes, the page and the page area, which is a plain
        // client area a screen reader passes over.
        for (QWidget* pControl : pPage->findChildren<QWidget*>()) {
            if (!(pControl->focusPolicy() & Qt::TabFocus))
                continue;
            for (QAccessibleInterface* pNode : Ancestors(Node(pControl))) {
                const QAccessible::Role role = pNode->role();
                if (role == QAccessible::Client)
                    continue;
                QVERIFY2(!pNode->text(QAccessible::Name).isEmpty(),
                         qPrintable(QStringLiteral("unnamed %1 above %2").arg(role).arg(pControl->accessibleName())));
            }
        }
        QCOMPARE(Node(pPage->parentWidget())->role(), QAccessible::Client);
        QVERIFY(qobject_cast<QStackedWidget*>(pPage->parentWidget()));
    }

    void firstFieldGetsTheFocusAfterItShowsItsValue()
    {
        // The feedback page writes its fields when it comes up; the date field must have its date when
        // its focus is told, and no caret or text event of it may come before that focus.
        EventRecorder events;
        SheetFixture fixture;
        fixture.Sheet()->m_bAdapterTested = true;
        fixture.Scan().m_nGain = 101;
        fixture.Scan().m_nPhase = 100;
        QVERIFY(fixture.Activate());
        QWidget* pStart = QApplication::focusWidget();
        QVERIFY(pStart);
        events.Clear();
        QTest::keyClick(pStart, Qt::Key_PageUp, Qt::ControlModifier);
        QVERIFY(Settle());
        QCOMPARE(fixture.Sheet()->GetActiveIndex(), kFeedbackPage);

        auto* pDate = qobject_cast<QLineEdit*>(Control(fixture, kFeedbackPage, res::IDC_DATE));
        QTRY_VERIFY(pDate->hasFocus());
        QVERIFY(!pDate->text().isEmpty());
        QAccessibleInterface* pDateNode = Node(pDate);
        // In order: the field is written while it has no focus, and its focus is told with the date in it.
        bool bFocusTold = false;
        for (const Sent& sent : events.All()) {
            if (sent.pNode != pDateNode)
                continue;
            if (sent.type == QAccessible::Focus) {
                QCOMPARE(sent.strValue, pDate->text());
                bFocusTold = true;
                break;
            }
            QVERIFY2(!sent.bFocused, qPrintable(QStringLiteral("event %1 on the focused field before its focus")
                                                     .arg(int(sent.type), 0, 16)));
            // A selection before the focus would be read out as if the user had selected it.
            QVERIFY(sent.type != QAccessible::TextSelectionChanged);
        }
        QVERIFY(bFocusTold);
    }

    void cableLengthIsASpinBoxThatTellsEachStep()
    {
        EventRecorder events;
        SheetFixture fixture;
        QVERIFY(fixture.Activate());
        auto* pEdit = qobject_cast<QLineEdit*>(Control(fixture, kSettingsPage, res::IDC_CABLE_LENGTH));
        pEdit->setFocus();
        QTRY_VERIFY(pEdit->hasFocus());
        QAccessibleInterface* pNode = Node(pEdit);
        QCOMPARE(pNode->role(), QAccessible::SpinBox);
        QCOMPARE(pNode->text(QAccessible::Name), QStringLiteral("Kabellänge:"));
        QAccessibleValueInterface* pValue = pNode->valueInterface();
        QVERIFY(pValue);
        QCOMPARE(pValue->currentValue().toInt(), 401);
        QCOMPARE(pValue->minimumValue().toInt(), 200);
        QCOMPARE(pValue->maximumValue().toInt(), 2000);
        QVERIFY(pNode->state().editable);
        QVERIFY(!pNode->state().readOnly);

        events.Clear();
        QTest::keyClick(pEdit, Qt::Key_Up);
        QTest::keyClick(pEdit, Qt::Key_Up);
        QTest::keyClick(pEdit, Qt::Key_Down);
        const std::vector<Sent> steps = events.Of(QAccessible::ValueChanged);
        QCOMPARE(steps.size(), size_t(3));
        for (const Sent& step : steps)
            QCOMPARE(step.pNode, pNode);
        QCOMPARE(pValue->currentValue().toInt(), 402);
        QCOMPARE(pEdit->text(), QStringLiteral("402"));

        // At the bound a step still tells the value it stays at, as a key press there is heard.
        pValue->setCurrentValue(2000);
        events.Clear();
        QTest::keyClick(pEdit, Qt::Key_Up);
        QCOMPARE(events.Of(QAccessible::ValueChanged).size(), size_t(1));
        QCOMPARE(pValue->currentValue().toInt(), 2000);
    }

    void readOnlyFieldsAreNotEditable()
    {
        EventRecorder events;
        SheetFixture fixture;
        fixture.Sheet()->m_bAdapterTested = true;
        fixture.Scan().m_nGain = 101;
        QVERIFY(fixture.Sheet()->SetActivePage(kFeedbackPage));
        QAccessibleInterface* pDate = Node(Control(fixture, kFeedbackPage, res::IDC_DATE));
        QAccessibleInterface* pUtility = Node(Control(fixture, kFeedbackPage, res::IDC_UTILITY));
        QVERIFY(pDate->state().readOnly);
        QVERIFY(!pDate->state().editable);
        QVERIFY(pUtility->state().editable);
        QVERIFY(!pUtility->state().readOnly);
    }

    void channelCountIsToldAtMostOnceASecond()
    {
        EventRecorder events;
        SheetFixture fixture;
        fixture.Sheet()->m_bAdapterTested = true;
        QVERIFY(fixture.Sheet()->SetActivePage(kScanPage));
        platform::CWnd* pLabel = fixture.Scan().GetDlgItem(res::IDC_CHANNELS_FOUND);
        QAccessibleInterface* pNotice = Node(platform::CAnnouncer::For(pLabel->GetSafeHwnd())->GetNotice());
        QCOMPARE(pNotice->role(), QAccessible::Notification);
        events.Clear();

        // The page's chart tells the signal through the same notice; only the counts matter here.
        const auto counts = [&events] {
            return events.Notices().filter(QStringLiteral("Kanäle gefunden"));
        };
        // Three channels in a quick climb: the first is told at once, the last once a second has
        // passed, the one between never; the same text again is no news.
        QElapsedTimer clock;
        clock.start();
        pLabel->SetWindowText(QStringLiteral("1 Kanäle gefunden"));
        pLabel->SetWindowText(QStringLiteral("2 Kanäle gefunden"));
        pLabel->SetWindowText(QStringLiteral("3 Kanäle gefunden"));
        pLabel->SetWindowText(QStringLiteral("3 Kanäle gefunden"));
        QCOMPARE(counts(), QStringList{QStringLiteral("1 Kanäle gefunden")});
        QTRY_COMPARE_WITH_TIMEOUT(counts().size(), 2, 10000);
        QVERIFY(clock.elapsed() >= 990); // a second, less the clock's rounding
        QCOMPARE(counts(), QStringList({QStringLiteral("1 Kanäle gefunden"), QStringLiteral("3 Kanäle gefunden")}));
        // The label itself says the same, for a screen reader's review of the page.
        QCOMPARE(Node(pLabel->GetSafeHwnd())->text(QAccessible::Name), QStringLiteral("3 Kanäle gefunden"));
        QVERIFY(Settle());
        QCOMPARE(counts().size(), 2);
    }

    // A message that had to wait starts the next second when it is told, not when the one before it
    // was: after a late message the next one waits a whole second again. Another topic keeps a pace
    // of its own. (Apart from the tests of what the announcer tells, which change with the pages.)
    void announcerKeepsItsPaceAfterAMessageToldLate()
    {
        EventRecorder events;
        QWidget window;
        QObject topic;
        QObject other;
        platform::CAnnouncer* pAnnouncer = platform::CAnnouncer::For(&window);
        pAnnouncer->Announce(&topic, QStringLiteral("eins"));
        pAnnouncer->Announce(&topic, QStringLiteral("zwei"));
        QCOMPARE(events.Notices(), QStringList{QStringLiteral("eins")});
        pAnnouncer->Announce(&other, QStringLiteral("anders"));
        QCOMPARE(events.Notices(), QStringList({QStringLiteral("eins"), QStringLiteral("anders")}));
        QTRY_COMPARE_WITH_TIMEOUT(events.Notices().size(), 3, 10000);
        pAnnouncer->Announce(&topic, QStringLiteral("drei"));
        QCOMPARE(events.Notices().size(), 3);
        QTRY_COMPARE_WITH_TIMEOUT(events.Notices().size(), 4, 10000);
        QCOMPARE(events.Notices(), QStringList({QStringLiteral("eins"), QStringLiteral("anders"), QStringLiteral("zwei"),
                                                QStringLiteral("drei")}));
        // A second apart each, less the clock's rounding.
        const std::vector<Sent> told = events.Of(QAccessible::ObjectShow);
        QCOMPARE_GE(told[2].nAt - told[0].nAt, 990);
        QCOMPARE_GE(told[3].nAt - told[2].nAt, 990);
    }

    void onlyALabelThatChangesIsTold()
    {
        EventRecorder events;
        SheetFixture fixture;
        QWidget* pButton = Control(fixture, kSettingsPage, res::IDC_TEST);
        platform::CWnd button;
        QVERIFY(button.Attach(pButton));
        events.Clear();
        button.SetWindowText(QStringLiteral("Prüfen"));
        QVERIFY(Settle());
        QCOMPARE(events.Notices(), QStringList{});
    }

    void signalIsToldByWhereTheSamplesLie_data()
    {
        QTest::addColumn<int>("lo");
        QTest::addColumn<int>("hi");
        QTest::addColumn<int>("nPosition");
        // A half-height of 100: borders 59 and 19, as the chart computes them.
        QTest::newRow("both ends in the green band") << -40 << 40 << int(CSignalReport::Position::Inside);
        QTest::newRow("at the inner borders") << -19 << 19 << int(CSignalReport::Position::Inside);
        QTest::newRow("at the outer borders") << -59 << 59 << int(CSignalReport::Position::Inside);
        QTest::newRow("both short") << -10 << 12 << int(CSignalReport::Position::Below);
        QTest::newRow("both just short") << -18 << 18 << int(CSignalReport::Position::Below);
        QTest::newRow("both in the red band") << -110 << 120 << int(CSignalReport::Position::Above);
        QTest::newRow("both just in the red band") << -60 << 60 << int(CSignalReport::Position::Above);
        QTest::newRow("one end in, the other red") << -80 << 30 << int(CSignalReport::Position::Above);
        QTest::newRow("one end in, the other short") << -50 << 5 << int(CSignalReport::Position::Below);
        QTest::newRow("lower end red, upper in") << -30 << 80 << int(CSignalReport::Position::Above);
        QTest::newRow("upper end short, lower in") << -5 << 50 << int(CSignalReport::Position::Below);
        QTest::newRow("lies high: upper end red, lower short") << -80 << 5 << int(CSignalReport::Position::High);
        QTest::newRow("lies low: lower end red, upper short") << -5 << 80 << int(CSignalReport::Position::Low);
        QTest::newRow("lies wholly below the line") << 10 << 70 << int(CSignalReport::Position::Low);
    }

    void signalIsToldByWhereTheSamplesLie()
    {
        QFETCH(int, lo);
        QFETCH(int, hi);
        QFETCH(int, nPosition);
        QCOMPARE(int(CSignalReport::Classify(lo, hi, 59, 19)), nPosition);
        // Inside is exactly what the chart counts as inside the target band.
        CFreqScanner chart;
        QWidget control;
        control.resize(200, 200);
        QVERIFY(chart.Attach(&control));
        chart.InitStrip();
        QCOMPARE(chart.AddSample(SampleAt(lo, hi, 100)), nPosition == int(CSignalReport::Position::Inside));
    }

    // The report's pace, in its own numbers: one sample every 10 ms; where the signal lies is told once
    // a second of samples is there, a new position once more than half of the second shows it and it
    // has held for 0.2 s, nothing before 0.7 s have passed since the user's last slider step, and at
    // most one report a second but for reaching the band.
    void signalReportWaitsForTheSlidersValueAndKeepsAPace()
    {
        CSignalReport report;
        std::int64_t nNow = 0;
        std::int64_t nLastTold = -1;
        // Bars in pixels against borders 59 and 19, for nMs of samples.
        const auto feed = [&](int lo, int hi, int nMs) {
            QStringList told;
            for (const std::int64_t nEnd = nNow + nMs; nNow < nEnd; nNow += 10) {
                if (const std::optional<QString> strText = report.Add(lo, hi, 59, 19, nNow)) {
                    told << *strText;
                    nLastTold = nNow;
                }
            }
            return told;
        };
        // Nothing before a whole second of samples (100: at 0 to 990 ms); then where they lie.
        QCOMPARE(feed(-40, 40, 990), QStringList{});
        QCOMPARE(feed(-40, 40, 10), QStringList{QStringLiteral("Signal im Zielband")});
        QCOMPARE(nLastTold, 990);
        // The same position again is not told again.
        QCOMPARE(feed(-40, 40, 3000), QStringList{});
        // A slider step, and from its sample on the bar reaches into the red band: that counts with the
        // 39th sample (a fifth of the second's bars that wide, the narrow ones left out as a burst, then
        // 20 samples in a row), but the slider's value is read out first: told 0.7 s after the step.
        const std::int64_t nStep = nNow;
        report.NoteStep(nStep);
        QCOMPARE(feed(-110, 120, 390), QStringList{});
        QCOMPARE(report.Current(), CSignalReport::Position::Above);
        QCOMPARE(feed(-110, 120, 310), QStringList{});
        QCOMPARE(feed(-110, 120, 10), QStringList{QStringLiteral("Zielband verlassen, Signal über dem Zielband")});
        QCOMPARE(nLastTold - nStep, 700);
        // Right after that report the bar shifts up: that counts with its 70th sample (more than half the
        // second, then 20 in a row), but waits for the pace: told one second after the last report.
        const std::int64_t nTold = nLastTold;
        QCOMPARE(feed(-140, 5, 700), QStringList{});
        QCOMPARE(report.Current(), CSignalReport::Position::High);
        QCOMPARE(feed(-140, 5, 290), QStringList{});
        QCOMPARE(feed(-140, 5, 10), QStringList{QStringLiteral("Signal nach oben verschoben")});
        QCOMPARE(nLastTold - nTold, 1000);
        // Reaching the band is told as soon as it counts, though the last report is less than a second
        // old: once 75 of the second's samples lie inside and 20 more in a row, with the 94th.
        const std::int64_t nShifted = nLastTold;
        const std::int64_t nFirstInside = nNow;
        QCOMPARE(feed(-40, 40, 3000), QStringList{QStringLiteral("Signal im Zielband")});
        QCOMPARE(nLastTold - nFirstInside, 930);
        QVERIFY(nLastTold - nShifted < 1000);
        // A step is answered once the user pauses, also when the signal stays where it was; once.
        const std::int64_t nSecondStep = nNow;
        report.NoteStep(nSecondStep);
        QCOMPARE(feed(-40, 40, 3000), QStringList{QStringLiteral("Signal im Zielband")});
        QCOMPARE(nLastTold - nSecondStep, 700);
    }

    void signalReportIsNotTurnedByABurstOrASpike()
    {
        // A burst shrinks the bar for a moment, a spike stretches it; what most samples show is told.
        CSignalReport report;
        std::int64_t nNow = 0;
        QStringList told;
        for (int i = 0; i < 1000; ++i, nNow += 10) {
            const int nPhase = i % 100;
            const bool bBurst = nPhase >= 20 && nPhase < 32;
            const bool bSpike = nPhase >= 80 && nPhase < 88;
            const auto [lo, hi] = bBurst ? std::pair(-3, 4) : bSpike ? std::pair(-140, 150) : std::pair(-40, 45);
            if (const std::optional<QString> strText = report.Add(lo, hi, 59, 19, nNow))
                told << *strText;
        }
        QCOMPARE(told, QStringList{QStringLiteral("Signal im Zielband")});
    }

    void signalIsInsideOnlyWhenMostSamplesAre()
    {
        // The median bar lies in the band, but every third sample reaches into the red band above it:
        // no channel can be counted so, and the report says where the misses go.
        CSignalReport report;
        std::int64_t nNow = 0;
        QStringList told;
        for (int i = 0; i < 400; ++i, nNow += 10) {
            const auto [lo, hi] = i % 3 == 0 ? std::pair(-40, 65) : std::pair(-40, 50);
            if (const std::optional<QString> strText = report.Add(lo, hi, 59, 19, nNow))
                told << *strText;
        }
        QCOMPARE(told, QStringList{QStringLiteral("Signal über dem Zielband")});
    }

    void signalIsToldFromTheChartsSamples()
    {
        EventRecorder events;
        QWidget window;
        auto* pControl = new QWidget(&window);
        pControl->resize(200, 200);
        CFreqScanner chart;
        QVERIFY(chart.Attach(pControl));
        chart.InitStrip();
        for (int i = 0; i < CSignalReport::kWindow; ++i)
            chart.AddSample(SampleAt(-120, 130, chart.GetHalfHeight()));
        QCOMPARE(chart.GetHalfHeight(), 100);
        QCOMPARE(events.Notices(), QStringList{QStringLiteral("Signal über dem Zielband")});
        QCOMPARE(Node(platform::CAnnouncer::For(pControl)->GetNotice())->text(QAccessible::Name),
                 QStringLiteral("Signal über dem Zielband"));
    }
};

ZF_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
