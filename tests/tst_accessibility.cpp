// What a screen reader is told, read through Qt's accessibility interfaces with the events it is sent,
// on a shown window of a screen of its own:
// the card list's chosen entry, the focus on the current tab and the page changes, the pages in the
// tree, the first field of a page, the cable length's steps, the channel count and the signal.
#include "tests/support/SheetFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/VirtualScreen.h"

#include "pages/play/PlayPage.h"
#include "pages/scan/ScanPage.h"
#include "pages/scan/SignalReport.h"
#include "platform/testing/FakePlayerControl.h"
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
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include <map>
#include <vector>

namespace {

// One event as a screen reader's bridge receives it: what it is about, and the name that node has then.
struct Sent {
    QAccessible::Event type;
    QAccessibleInterface* pNode;
    QString strName;
    QString strValue;
    bool bFocused;
    qint64 nTime; // ms since the recorder began
};

std::vector<Sent>* g_pSent = nullptr;
QElapsedTimer g_clock;

void Record(QAccessibleEvent* pEvent)
{
    if (!g_pSent)
        return;
    QAccessibleInterface* pNode = pEvent->accessibleInterface();
    if (!pNode) {
        g_pSent->push_back({pEvent->type(), nullptr, {}, {}, false, g_clock.elapsed()});
        return;
    }
    g_pSent->push_back({pEvent->type(), pNode, pNode->text(QAccessible::Name), pNode->text(QAccessible::Value),
                        bool(pNode->state().focused), g_clock.elapsed()});
}

// Turns Qt's accessibility on, as a screen reader's bridge does, and records every event for the life
// of a test.
class EventRecorder {
public:
    EventRecorder()
    {
        Platform()->setActive(true);
        g_pSent = &m_sent;
        g_clock.start();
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
    QStringList Notices() const
    {
        QStringList names;
        for (const Sent& sent : Of(QAccessible::ObjectShow)) {
            if (sent.pNode && sent.pNode->role() == QAccessible::Notification)
                names << sent.strName;
        }
        return names;
    }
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

// A sheet on which every page opens: a tested card, nFiles files found and as many channels counted,
// a scan attempt for the feedback page, and a fake player.
void OpenEveryPage(SheetFixture& fixture, int nFiles)
{
    fixture.Sheet()->m_bAdapterTested = true;
    fixture.Sheet()->m_bChannelFound = true;
    CScanPage& scan = fixture.Scan();
    for (int i = 0; i < nFiles; ++i)
        scan.m_lstFiles.AddTail(QStringLiteral("/home/user/Videos/channel %1.mpg").arg(i));
    scan.m_nChannels = nFiles;
    scan.m_nGain = 101;
    scan.m_nPhase = 100;
}

// Presses a sheet key on the focused control, or clicks the tab.
void TurnPage(const SheetFixture& fixture, const QString& way, int nTarget)
{
    QTabBar* pTabBar = fixture.Sheet()->GetTabControl();
    if (way == "click") {
        QTest::mouseClick(pTabBar, Qt::LeftButton, {}, pTabBar->tabRect(nTarget).center());
        return;
    }
    const std::map<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
        {"Ctrl+Tab", {Qt::Key_Tab, Qt::ControlModifier}},
        {"Ctrl+Shift+Tab", {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier}},
        {"Ctrl+PageDown", {Qt::Key_PageDown, Qt::ControlModifier}},
        {"Ctrl+PageUp", {Qt::Key_PageUp, Qt::ControlModifier}},
    };
    const auto [key, modifiers] = keys.at(way);
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// The sheet shown on its settings page with two wired cards to choose from; its card list.
QComboBox* ShowTwoCards(SheetFixture& fixture)
{
    fixture.Adapters().SetAdapters({
        {"eth0", "Intel Ethernet I219-V", platform::MIB_IF_TYPE_ETHERNET},
        {"eth1", "Realtek RTL8111", platform::MIB_IF_TYPE_ETHERNET},
    });
    fixture.BuildSheet();
    if (!fixture.Activate())
        return nullptr;
    return qobject_cast<QComboBox*>(Control(fixture, kSettingsPage, res::IDC_ADAPTER));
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
        QComboBox* pCombo = ShowTwoCards(fixture);
        QVERIFY(pCombo);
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

    void pageChangeTellsThePageThenItsFocusedControl_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("nFrom");
        QTest::addColumn<int>("nTo");
        QTest::addColumn<bool>("bFirstVisit");
        QTest::addColumn<QString>("strFocus");
        const QString strDate = QStringLiteral("Datum:");
        QTest::newRow("Feedback first, Ctrl+Tab") << "Ctrl+Tab" << kPlayPage << kFeedbackPage << true << strDate;
        QTest::newRow("Feedback first, Ctrl+PageDown") << "Ctrl+PageDown" << kPlayPage << kFeedbackPage << true << strDate;
        QTest::newRow("Feedback first, Ctrl+PageUp") << "Ctrl+PageUp" << kSettingsPage << kFeedbackPage << true << strDate;
        QTest::newRow("Feedback first, Ctrl+Shift+Tab") << "Ctrl+Shift+Tab" << kSettingsPage << kFeedbackPage << true
                                                        << strDate;
        QTest::newRow("Feedback first, click") << "click" << kSettingsPage << kFeedbackPage << true << strDate;
        QTest::newRow("Feedback later, Ctrl+Tab") << "Ctrl+Tab" << kPlayPage << kFeedbackPage << false << strDate;
        QTest::newRow("Feedback later, click") << "click" << kScanPage << kFeedbackPage << false << strDate;
        QTest::newRow("Scannen first, Ctrl+Tab") << "Ctrl+Tab" << kSettingsPage << kScanPage << true
                                                 << "Verstärkungsfaktor";
        QTest::newRow("Einstellungen from Scannen, Ctrl+Shift+Tab") << "Ctrl+Shift+Tab" << kScanPage << kSettingsPage
                                                                    << false << "Netzwerkkarte:";
        QTest::newRow("Abspielen first, Ctrl+PageDown") << "Ctrl+PageDown" << kScanPage << kPlayPage << true
                                                        << "Wiedergabe";
    }

    void pageChangeTellsThePageThenItsFocusedControl()
    {
        // A screen reader reads its events after the fact, with the states as they are then: a caret or a
        // selection told of a field that has the focus by then is taken for the focus itself, and the field's
        // real focus event is dropped as old news. So no caret of a field without the focus may be told,
        // and the last focus is a control on the page, named by its tab.
        QFETCH(QString, way);
        QFETCH(int, nFrom);
        QFETCH(int, nTo);
        QFETCH(bool, bFirstVisit);
        QFETCH(QString, strFocus);
        platform::CFakePlayerControl::Register();
        EventRecorder events;
        SheetFixture fixture(SheetFixture::Start::Later);
        fixture.BuildSheet();
        OpenEveryPage(fixture, 2);
        QVERIFY(fixture.Activate());
        if (!bFirstVisit)
            QVERIFY(fixture.Sheet()->SetActivePage(nTo));
        QVERIFY(fixture.Sheet()->SetActivePage(nFrom));
        QVERIFY(Settle());
        QTRY_VERIFY(QApplication::focusWidget());
        events.Clear();
        TurnPage(fixture, way, nTo);
        QVERIFY(Settle());

        QCOMPARE(fixture.Sheet()->GetActiveIndex(), nTo);
        QVERIFY(fixture.BoxTexts().isEmpty());
        for (const Sent& sent : events.All()) {
            if (sent.type == QAccessible::TextCaretMoved || sent.type == QAccessible::TextSelectionChanged)
                QVERIFY2(sent.bFocused, qPrintable(QStringLiteral("caret of \"%1\" without the focus").arg(sent.strName)));
        }
        const std::vector<Sent> focus = events.Of(QAccessible::Focus);
        QVERIFY(!focus.empty());
        QCOMPARE(focus.back().strName, strFocus);
        const QList<QAccessibleInterface*> ancestors = Ancestors(focus.back().pNode);
        const QString strPage = fixture.Sheet()->GetTabControl()->tabText(nTo);
        QVERIFY(std::any_of(ancestors.begin(), ancestors.end(), [&strPage](QAccessibleInterface* p) {
            return p->role() == QAccessible::PropertyPage && p->text(QAccessible::Name) == strPage;
        }));
        // The field's focus carries what it shows.
        if (nTo == kFeedbackPage)
            QVERIFY(!focus.back().strValue.isEmpty());
        // Nothing of the page that was left follows the focus, and nothing cuts its reading short.
        for (const Sent& sent : events.All()) {
            if (sent.type == QAccessible::ObjectShow && sent.pNode && sent.pNode->role() == QAccessible::Notification)
                QVERIFY2(sent.nTime < focus.back().nTime, qPrintable(sent.strName));
        }
    }

    void waitingMessagesGoWithTheirPage_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("bComeBack");
        QTest::newRow("left by Ctrl+Shift+Tab") << "Ctrl+Shift+Tab" << false;
        QTest::newRow("left by Ctrl+Tab") << "Ctrl+Tab" << false;
        QTest::newRow("left by a click") << "click" << false;
        QTest::newRow("left and come back at once") << "Ctrl+Shift+Tab" << true;
    }

    void waitingMessagesGoWithTheirPage()
    {
        QFETCH(QString, way);
        QFETCH(bool, bComeBack);
        platform::CFakePlayerControl::Register();
        EventRecorder events;
        SheetFixture fixture(SheetFixture::Start::Later);
        fixture.BuildSheet();
        OpenEveryPage(fixture, 2);
        QVERIFY(fixture.Activate());
        QVERIFY(fixture.Sheet()->SetActivePage(kScanPage));
        QTRY_VERIFY(QApplication::focusWidget());
        platform::CWnd* pLabel = fixture.Scan().GetDlgItem(res::IDC_CHANNELS_FOUND);
        platform::CAnnouncer* pAnnouncer = platform::CAnnouncer::For(pLabel->GetSafeHwnd());
        QWidget* pChart = fixture.Scan().GetDlgItem(res::IDC_SCANNER)->GetSafeHwnd();
        events.Clear();
        pLabel->SetWindowText(QStringLiteral("3 Kanäle gefunden"));
        QTRY_COMPARE(events.Notices(), QStringList{QStringLiteral("3 Kanäle gefunden")});
        pLabel->SetWindowText(QStringLiteral("4 Kanäle gefunden"));
        pAnnouncer->AnnounceLatest(pChart, QStringLiteral("ein Hinweis"));
        const int nTarget = way == "Ctrl+Shift+Tab" ? kSettingsPage : kPlayPage;
        TurnPage(fixture, way, nTarget);
        QVERIFY(Settle());
        QCOMPARE(fixture.Sheet()->GetActiveIndex(), nTarget);
        if (bComeBack) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
            QVERIFY(Settle());
            QCOMPARE(fixture.Sheet()->GetActiveIndex(), kScanPage);
        }
        // The chart's own hints may follow on the page shown again, but nothing that waited.
        QTest::qWait(platform::CAnnouncer::SpeakingTime(QStringLiteral("3 Kanäle gefunden")) * 3);
        const QStringList told = events.Notices();
        QVERIFY2(!told.contains(QStringLiteral("4 Kanäle gefunden")), qPrintable(told.join(" | ")));
        QVERIFY2(!told.contains(QStringLiteral("ein Hinweis")), qPrintable(told.join(" | ")));
    }

    void messagesWaitTheirTurn_data()
    {
        // Messages as the scan page sends them: "count" (the label, every one told) and "hint" (the chart,
        // the newest told), all at once; what a screen reader is told, in order.
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("a hint after a count waits for it")
            << QStringList{"count:1 Kanäle gefunden", "hint:Signal im Zielband"}
            << QStringList{"1 Kanäle gefunden", "Signal im Zielband"};
        QTest::newRow("a newer hint replaces a waiting one")
            << QStringList{"count:1 Kanäle gefunden", "hint:Signal zu stark", "hint:Signal im Zielband"}
            << QStringList{"1 Kanäle gefunden", "Signal im Zielband"};
        QTest::newRow("every count of a quick climb, in order")
            << QStringList{"count:1 Kanäle gefunden", "count:2 Kanäle gefunden", "hint:Signal im Zielband",
                           "count:3 Kanäle gefunden"}
            << QStringList{"1 Kanäle gefunden", "2 Kanäle gefunden", "Signal im Zielband", "3 Kanäle gefunden"};
        QTest::newRow("a count after a hint waits for it")
            << QStringList{"hint:Zielband verlassen, Signal zu stark", "count:5 Kanäle gefunden"}
            << QStringList{"Zielband verlassen, Signal zu stark", "5 Kanäle gefunden"};
    }

    void messagesWaitTheirTurn()
    {
        QFETCH(QStringList, sent);
        QFETCH(QStringList, told);
        EventRecorder events;
        SheetFixture fixture;
        fixture.Sheet()->m_bAdapterTested = true;
        QVERIFY(fixture.Sheet()->SetActivePage(kScanPage));
        // The page's timer would add hints of its own.
        fixture.Scan().OnKillActive();
        platform::CWnd* pLabel = fixture.Scan().GetDlgItem(res::IDC_CHANNELS_FOUND);
        QWidget* pChart = fixture.Scan().GetDlgItem(res::IDC_SCANNER)->GetSafeHwnd();
        platform::CAnnouncer* pAnnouncer = platform::CAnnouncer::For(pChart);
        events.Clear();
        for (const QString& message : sent) {
            const QString strText = message.section(':', 1);
            if (message.startsWith("count"))
                pLabel->SetWindowText(strText);
            else
                pAnnouncer->AnnounceLatest(pChart, strText);
        }
        QTRY_COMPARE_WITH_TIMEOUT(events.Notices().size(), told.size(), 20000);
        QTest::qWait(platform::CAnnouncer::SpeakingTime(told.back()) + 200);
        QCOMPARE(events.Notices(), told);
        // None cuts off the one before: each has had the time it takes to be spoken.
        std::vector<Sent> notices = events.Of(QAccessible::ObjectShow);
        std::erase_if(notices, [](const Sent& sent) { return sent.pNode->role() != QAccessible::Notification; });
        for (size_t i = 1; i < notices.size(); ++i) {
            const qint64 nGap = notices[i].nTime - notices[i - 1].nTime;
            QVERIFY2(nGap >= platform::CAnnouncer::SpeakingTime(notices[i - 1].strName) - 20,
                     qPrintable(QStringLiteral("\"%1\" after %2 ms").arg(notices[i].strName).arg(nGap)));
        }
        // The label itself says the last count, for a screen reader's review of the page.
        QCOMPARE(Node(pLabel->GetSafeHwnd())->text(QAccessible::Name), pLabel->GetWindowText());
    }

    void typedTextIsReadBackAsTyped_data()
    {
        QTest::addColumn<int>("nID");
        QTest::addColumn<QString>("typed");
        QTest::newRow("Versorger:") << res::IDC_UTILITY << "EnBW";
        QTest::newRow("Qualität:") << res::IDC_QUALITY << "2";
        QTest::newRow("Versorger: with blanks") << res::IDC_UTILITY << "Stadtwerke Ulm";
    }

    void typedTextIsReadBackAsTyped()
    {
        // A screen reader splits the line along its attribute runs: an editable field is one run, as a
        // read-only one is, whatever the offset asked.
        QFETCH(int, nID);
        QFETCH(QString, typed);
        EventRecorder events;
        SheetFixture fixture;
        OpenEveryPage(fixture, 1);
        QVERIFY(fixture.Activate());
        QVERIFY(fixture.Sheet()->SetActivePage(kFeedbackPage));
        auto* pEdit = qobject_cast<QLineEdit*>(Control(fixture, kFeedbackPage, nID));
        pEdit->setFocus();
        QTRY_VERIFY(pEdit->hasFocus());
        QTest::keyClicks(pEdit, typed);
        QTest::keyClick(pEdit, Qt::Key_Tab, Qt::ShiftModifier);
        pEdit->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(pEdit->hasFocus());
        QAccessibleTextInterface* pText = Node(pEdit)->textInterface();
        QVERIFY(pText);
        QCOMPARE(pText->text(0, pText->characterCount()), typed);
        auto* pDate = qobject_cast<QLineEdit*>(Control(fixture, kFeedbackPage, res::IDC_DATE));
        for (QLineEdit* pField : {pEdit, pDate}) {
            QAccessibleTextInterface* pFieldText = Node(pField)->textInterface();
            const int nLength = pFieldText->characterCount();
            for (int nOffset = 0; nOffset <= nLength; ++nOffset) {
                int nStart = -1;
                int nEnd = -1;
                pFieldText->attributes(nOffset, &nStart, &nEnd);
                QCOMPARE(std::pair(nStart, nEnd), std::pair(0, nLength));
            }
        }
        // A screen reader may write the field too, as typing would.
        QAccessibleEditableTextInterface* pEditable = Node(pEdit)->editableTextInterface();
        QVERIFY(pEditable);
        pEditable->insertText(0, QStringLiteral("X"));
        QCOMPARE(pEdit->text(), QStringLiteral("X") + typed);
        QVERIFY(!Node(pDate)->editableTextInterface());
    }

    void playPageTellsItsChannelAndWhatTheButtonsDid_data()
    {
        // What the user does, or the player reports, and what a screen reader is told then (once each).
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("told");
        // Entering the page tells the channel once the focus has been read.
        const QString strEntry = QStringLiteral("Kanal 1 von 3");
        QTest::newRow("playing by itself on entry") << QStringList{"state:9", "state:3"} << QStringList{strEntry};
        QTest::newRow("channel up while playing")
            << QStringList{"state:3", "press:Kanal +", "state:9", "state:3"} << QStringList{strEntry, "Kanal 2 von 3"};
        QTest::newRow("up twice, then down")
            << QStringList{"press:Kanal +", "press:Kanal +", "press:Kanal -"}
            << QStringList{strEntry, "Kanal 2 von 3", "Kanal 3 von 3", "Kanal 2 von 3"};
        QTest::newRow("pause, then play")
            << QStringList{"state:3", "press:play", "state:2", "press:play", "state:3"}
            << QStringList{strEntry, "Wiedergabe angehalten", "Wiedergabe läuft"};
        QTest::newRow("a pause answered late, once")
            << QStringList{"state:3", "press:play", "state:9", "state:2", "state:3", "state:2"}
            << QStringList{strEntry, "Wiedergabe angehalten"};
        QTest::newRow("the clip ends")
            << QStringList{"state:3", "state:8", "state:1"} << QStringList{strEntry, "Kanal 1 zu Ende"};
    }


    void playPageTellsItsChannelAndWhatTheButtonsDid()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, told);
        platform::CFakePlayerControl::Register();
        EventRecorder events;
        SheetFixture fixture(SheetFixture::Start::Later);
        fixture.BuildSheet();
        OpenEveryPage(fixture, 3);
        QVERIFY(fixture.Activate());
        events.Clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
        QVERIFY(Settle());
        QCOMPARE(fixture.Sheet()->GetActiveIndex(), kPlayPage);
        CPlayPage& page = fixture.Play();
        auto* pPlayer = qobject_cast<platform::CFakePlayerControl*>(page.GetDlgItem(res::IDC_PLAYER)->GetSafeHwnd());
        // The video is named by its channel, which is read with the focus on entry.
        QCOMPARE(Node(pPlayer)->text(QAccessible::Name), QStringLiteral("Videobild, Kanal 1 von 3"));
        const std::map<QString, int> buttons = {
            {"Kanal +", res::IDC_CHANNEL_UP}, {"Kanal -", res::IDC_CHANNEL_DOWN}, {"play", res::IDC_PLAY_PAUSE}};
        for (const QString& step : steps) {
            const QString strWhat = step.section(':', 1);
            if (step.startsWith("state"))
                pPlayer->FirePlayState(strWhat.toLong());
            else
                qobject_cast<QPushButton*>(page.GetDlgItem(buttons.at(strWhat))->GetSafeHwnd())->click();
        }
        QTRY_COMPARE_WITH_TIMEOUT(events.Notices().size(), told.size(), 20000);
        QTest::qWait(1200);
        QCOMPARE(events.Notices(), told);
        // The first waited until the page's new focus had been read: two seconds.
        const auto firstNotice = std::find_if(events.All().begin(), events.All().end(), [](const Sent& sent) {
            return sent.type == QAccessible::ObjectShow && sent.pNode->role() == QAccessible::Notification;
        });
        const auto lastFocus = std::find_if(std::make_reverse_iterator(firstNotice), events.All().rend(),
                                            [](const Sent& sent) { return sent.type == QAccessible::Focus; });
        QVERIFY(lastFocus != events.All().rend());
        QCOMPARE(lastFocus->strName, QStringLiteral("Wiedergabe"));
        QVERIFY(firstNotice->nTime - lastFocus->nTime >= 2000 - 20);
        QCOMPARE(Node(pPlayer)->text(QAccessible::Name),
                 QStringLiteral("Videobild, Kanal %1 von 3").arg(page.m_nChannel + 1));
    }

    void cardListsPopupTellsItsEntries()
    {
        EventRecorder events;
        SheetFixture fixture(SheetFixture::Start::Later);
        QComboBox* pCombo = ShowTwoCards(fixture);
        QVERIFY(pCombo);
        QTRY_VERIFY(pCombo->hasFocus());
        QAccessibleInterface* pList = Node(pCombo);
        events.Clear();
        QTest::keyClick(pCombo, Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(pCombo->view()->isVisible());
        // Opening tells the entry the popup starts on; moving in it tells each entry moved to.
        QTRY_VERIFY(!events.Of(QAccessible::Focus).empty());
        QVERIFY(Settle());
        QCOMPARE(events.Of(QAccessible::Focus).back().pNode, pList->child(0));
        QVERIFY(pList->state().expanded);
        QVERIFY(pList->child(0)->state().focused);
        QVERIFY(!pList->child(0)->rect().isEmpty());
        QVERIFY(!pList->child(1)->rect().isEmpty());
        events.Clear();
        QTest::keyClick(pCombo->view(), Qt::Key_Down);
        // After the popup's own account, which a screen reader does not follow.
        QVERIFY(!events.Of(QAccessible::Focus).empty());
        QCOMPARE(events.Of(QAccessible::Focus).back().pNode, pList->child(1));
        QCOMPARE(events.Focused().back(), QStringLiteral("Realtek RTL8111"));
        QVERIFY(pList->child(1)->state().focused);
        QVERIFY(!pList->child(0)->state().focused);
        QTest::keyClick(pCombo->view(), Qt::Key_Escape);
        QTRY_VERIFY(!pCombo->view()->isVisible());
        QCOMPARE(pCombo->currentIndex(), 0);
        QVERIFY(pList->child(1)->state().invisible);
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
            // A selection before the focus would be read out as if the user had selected it, and a caret
            // taken for the focus itself.
            QVERIFY(sent.type != QAccessible::TextSelectionChanged);
            QVERIFY(sent.type != QAccessible::TextCaretMoved);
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
        // The unit is part of the name, as it is not read with the field otherwise.
        QCOMPARE(pNode->text(QAccessible::Name), QStringLiteral("Kabellänge in Zentimetern:"));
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

        // The value is what the field holds, which the page reads back: a number typed beyond the arrows'
        // range, and none at all in an empty field.
        pEdit->setText(QStringLiteral("5000"));
        QCOMPARE(pValue->currentValue(), QVariant(5000));
        pEdit->clear();
        QVERIFY(!pValue->currentValue().isValid());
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

    void signalAdviceNamesTheSliderAndTheWay_data()
    {
        // Bars in pixels against the borders 59 and 19 of a half-height of 100, as the chart computes
        // them; the ideal bar ends at 39 on either side. Down is positive: a negative centre lies high.
        QTest::addColumn<int>("lo");
        QTest::addColumn<int>("hi");
        QTest::addColumn<QString>("text");
        QTest::newRow("far too short") << -10 << 12 << "Signal viel zu schwach, Verstärkungsfaktor erhöhen";
        QTest::newRow("short") << -30 << 30 << "Signal zu schwach, Verstärkungsfaktor erhöhen";
        QTest::newRow("a little short") << -36 << 36 << "Signal etwas zu schwach, Verstärkungsfaktor erhöhen";
        QTest::newRow("far too long, both ends red") << -110 << 120 << "Signal viel zu stark, Verstärkungsfaktor verringern";
        QTest::newRow("long") << -50 << 50 << "Signal zu stark, Verstärkungsfaktor verringern";
        QTest::newRow("a little long, a little high") << -45 << 41 << "Signal etwas zu stark, Verstärkungsfaktor verringern";
        QTest::newRow("far off: the length first") << -150 << 60 << "Signal viel zu stark, Verstärkungsfaktor verringern";
        QTest::newRow("high: upper end red, lower short") << -80 << 5 << "Signal viel zu hoch, Phasenlage erhöhen";
        QTest::newRow("low: lower end red, upper short") << -5 << 80 << "Signal viel zu tief, Phasenlage verringern";
        QTest::newRow("wholly below the line") << 10 << 70 << "Signal viel zu tief, Phasenlage verringern";
        QTest::newRow("somewhat high") << -50 << 36 << "Signal zu hoch, Phasenlage erhöhen";
        QTest::newRow("a little high") << -44 << 36 << "Signal etwas zu hoch, Phasenlage erhöhen";
        QTest::newRow("long and a little high: the larger miss") << -54 << 40 << "Signal zu stark, Verstärkungsfaktor verringern";
        QTest::newRow("a little low") << -37 << 45 << "Signal etwas zu tief, Phasenlage verringern";
        QTest::newRow("one end in, the other red: low") << -30 << 80 << "Signal viel zu tief, Phasenlage verringern";
    }

    void signalAdviceNamesTheSliderAndTheWay()
    {
        QFETCH(int, lo);
        QFETCH(int, hi);
        QFETCH(QString, text);
        const CSignalReport::Advice advice = CSignalReport::Advise(lo, hi, 100, 59, 19);
        QCOMPARE(CSignalReport::Text(advice), text);
        // Never the opposite of what the chart shows: a bar above the line is not sent up, a long one not
        // made longer.
        if (lo + hi < 0)
            QVERIFY(advice.kind != CSignalReport::Kind::Low);
        if (lo + hi > 0)
            QVERIFY(advice.kind != CSignalReport::Kind::High);
        if (hi - lo > 78)
            QVERIFY(advice.kind != CSignalReport::Kind::Weak);
        if (hi - lo < 78)
            QVERIFY(advice.kind != CSignalReport::Kind::Strong);
    }

    // The report's pace, in its own numbers: one sample every 10 ms; nothing before 0.7 s of samples
    // since the user's last slider step, and at most one report a second but for reaching the band.
    void signalReportWaitsForTheSlidersValueAndKeepsAPace()
    {
        CSignalReport report;
        std::int64_t nNow = 0;
        std::int64_t nLastTold = -1;
        // Bars in pixels against borders 59 and 19, one every 10 ms as the page's timer draws them.
        const auto feed = [&](int lo, int hi, int nSamples) {
            QStringList told;
            for (int i = 0; i < nSamples; ++i, nNow += 10) {
                if (const std::optional<QString> strText = report.Add(lo, hi, 100, 59, 19, nNow)) {
                    told << *strText;
                    nLastTold = nNow;
                }
            }
            return told;
        };
        const QString strStrong = QStringLiteral("Signal viel zu stark, Verstärkungsfaktor verringern");
        const QString strInside = QStringLiteral("Signal im Zielband, Regler halten");
        // Nothing before 0.7 s of samples (70 at 10 ms); then what they ask for.
        QCOMPARE(feed(-110, 120, 69), QStringList{});
        QCOMPARE(feed(-110, 120, 1), QStringList{strStrong});
        // The same advice again is not told again.
        QCOMPARE(feed(-110, 120, 300), QStringList{});
        // A slider step: its value is read out now, so the answer waits 0.7 s until the user pauses, and
        // it is made of what the signal does since the step alone.
        report.NoteStep(nNow);
        QCOMPARE(feed(-40, 40, 70), QStringList{});
        QCOMPARE(feed(-40, 40, 1), QStringList{strInside});
        // Leaving the band says so, within a second of samples, once too few lie in it.
        QCOMPARE(feed(-80, 5, 100),
                 QStringList{QStringLiteral("Zielband verlassen, Signal viel zu hoch, Phasenlage erhöhen")});
        // Changes keep a pace of one report a second at most: two seconds of samples, two reports.
        const QStringList paced = feed(-5, 80, 100 + 100);
        QVERIFY(!paced.isEmpty());
        QCOMPARE(paced.back(), QStringLiteral("Signal viel zu tief, Phasenlage verringern"));
        QVERIFY(paced.size() <= 2);
        // Reaching the band is told at once: the user is to hold still.
        const QStringList reached = feed(-40, 40, 100);
        QVERIFY(!reached.isEmpty());
        QCOMPARE(reached.back(), strInside);
        // A step is answered once the user pauses, also when the signal stays where it was; once.
        report.NoteStep(nNow);
        QCOMPARE(feed(-40, 40, 70 + 300), QStringList{strInside});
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
            const auto [lo, hi] = bBurst ? std::pair(-3, 4) : bSpike ? std::pair(-140, 150) : std::pair(-12, 12);
            if (const std::optional<QString> strText = report.Add(lo, hi, 100, 59, 19, nNow))
                told << *strText;
        }
        QCOMPARE(told, QStringList{QStringLiteral("Signal viel zu schwach, Verstärkungsfaktor erhöhen")});
    }

    void signalIsInsideOnlyWhenMostSamplesAre()
    {
        // The median bar lies in the band, but every third sample reaches into the red band below it:
        // no channel can be counted so, and the advice is to make the bar shorter, out of that band.
        CSignalReport report;
        std::int64_t nNow = 0;
        QStringList told;
        for (int i = 0; i < 400; ++i, nNow += 10) {
            const auto [lo, hi] = i % 3 == 0 ? std::pair(-40, 65) : std::pair(-40, 50);
            if (const std::optional<QString> strText = report.Add(lo, hi, 100, 59, 19, nNow))
                told << *strText;
        }
        QCOMPARE(told, QStringList{QStringLiteral("Signal zu stark, Verstärkungsfaktor verringern")});
    }

    void signalIsToldFromTheChartsSamples()
    {
        EventRecorder events;
        QWidget window;
        auto* pControl = new QWidget(&window);
        pControl->resize(200, 200);
        window.show();
        CFreqScanner chart;
        QVERIFY(chart.Attach(pControl));
        chart.InitStrip();
        for (int i = 0; i < CSignalReport::kWindow; ++i)
            chart.AddSample(SampleAt(-120, 130, chart.GetHalfHeight()));
        QCOMPARE(chart.GetHalfHeight(), 100);
        const QString strTold = QStringLiteral("Signal viel zu stark, Verstärkungsfaktor verringern");
        QTRY_COMPARE(events.Notices(), QStringList{strTold});
        QCOMPARE(Node(platform::CAnnouncer::For(pControl)->GetNotice())->text(QAccessible::Name), strTold);
    }
};

ZF_TEST_MAIN_ON_SCREEN(TestAccessibility, 1366, 768)
#include "tst_accessibility.moc"
