// The play page with a fake player: refusal, the channel buttons and their two
// counts, the noise timer's start and stop, the video window search.
#include "tests/support/RefusalTexts.h"
#include "tests/support/SheetFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/WindowTimers.h"

#include "platform/base/RandomGenerator.h"
#include "platform/testing/FakePlayerControl.h"
#include "platform/win/DialogBuilder.h"
#include "res/resource.h"

#include <QPushButton>
#include <QTimer>

namespace {

// Drives the play page inside the real sheet and checks what it sends to a fake player, how it
// sets its buttons, and how it holds its noise timer and the player's video window. A test builds
// a fixture, selects a page through it, then clicks buttons or fires play states. The outcome is
// read from the page's own fields and from the list of calls the fake records. That list is shared
// by reference and only grows here, so the tests look at its end or at a tail of it.
QString File(int n)
{
    // The number is the list index: File(2) is "/home/user/Videos/channel 2.mpg" and is the third
    // file in the list.
    return QStringLiteral("/home/user/Videos/channel %1.mpg").arg(n);
}

// The real sheet with a fake player in the play page, nFiles files found and nChannels counted.
class PlayPageFixture {
public:
    // Files and counted channels are separate numbers because the page looks at both;
    // fiveFilesTwoChannels depends on them differing.
    PlayPageFixture(int nFiles, int nChannels, const char* pszVideoWindowClass = "WMPVideoWindow")
    {
        // Has to come before the page's controls are created, since the player control is made by
        // whatever factory is registered then.
        platform::CFakePlayerControl::Register(pszVideoWindowClass);
        m_sheet.BuildSheet();
        Sheet()->m_bAdapterTested = true;
        // Stands in for a finished scan. With nChannels at 0 the flag stays false, which is the
        // refusal case.
        Sheet()->m_bChannelFound = nChannels > 0;
        CScanPage& scan = m_sheet.Scan();
        scan.m_nChannels = nChannels;
        scan.m_nGain = 100;
        scan.m_nPhase = 100;
        // Adding at the tail keeps index and name in step, so the expected call for channel i is
        // "URL " + File(i).
        for (int i = 0; i < nFiles; ++i)
            scan.m_lstFiles.AddTail(File(i));
    }

    CMainDialog* Sheet() const { return m_sheet.Sheet(); }
    CPlayPage& Page() const { return m_sheet.Play(); }
    // Looks the control up anew on each call. The cast gives null when the window is missing or is
    // not the fake, and the last test relies on that.
    platform::CFakePlayerControl* Player() const
    {
        return qobject_cast<platform::CFakePlayerControl*>(Page().GetDlgItem(res::IDC_PLAYER)->GetSafeHwnd());
    }
    // A reference to the live list: take a copy to compare a state before and after. The player
    // must exist.
    QStringList& Calls() const { return Player()->m_dispatch.m_calls; }
    QPushButton* Button(int nID) const { return qobject_cast<QPushButton*>(Page().GetDlgItem(nID)->GetSafeHwnd()); }
    bool Enabled(int nID) const { return Button(nID)->isEnabled(); }

    // Selects the page, then lets a refusal's posted change run; false when events keep coming.
    [[nodiscard]] bool Select(int nPage) const
    {
        Sheet()->SetActivePage(nPage);
        return Settle();
    }

    // Built once the fake player is registered.
    SheetFixture m_sheet{SheetFixture::Start::Later};
};

} // namespace

class TestPlayPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterTestResources(); }
    // Qt Test runs this after each data row too. The fixture is a local of the test and gone by
    // then, so a window still open here is a leak.
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void refusedBeforeAnyChannelWithoutTouchingThePlayer()
    {
        // Three files are listed but no channel is counted, so files alone must not open the page.
        PlayPageFixture fixture(3, 0);
        QVERIFY(fixture.Select(kPlayPage));
        QCOMPARE(fixture.m_sheet.BoxTexts(), QStringList({kPlayWarning}));
        QCOMPARE(fixture.m_sheet.Boxes().m_boxes.front().nType, platform::MB_ICONWARNING);
        QCOMPARE(fixture.Sheet()->GetActiveIndex(), kScanPage);
        QVERIFY(fixture.Player());
        // Leaving the refused page pauses as every leaving does; no media was set.
        QCOMPARE(fixture.Calls().filter(QStringLiteral("URL")), QStringList());
    }

    // Up needs a higher channel and Down a lower one: with 3 channels, channel 0 has only Up,
    // channel 2 only Down, channel 1 both.
    void activationSetsTheChannelAndItsButtons_data()
    {
        QTest::addColumn<int>("nFiles");
        QTest::addColumn<int>("nChannel");
        QTest::addColumn<bool>("bUp");
        QTest::addColumn<bool>("bDown");
        QTest::newRow("a single file") << 1 << 0 << false << false;
        QTest::newRow("channel 0 of 3") << 3 << 0 << true << false;
        QTest::newRow("the last channel of 3") << 3 << 2 << false << true;
        QTest::newRow("a middle channel") << 3 << 1 << true << true;
    }

    void activationSetsTheChannelAndItsButtons()
    {
        QFETCH(int, nFiles);
        QFETCH(int, nChannel);
        QFETCH(bool, bUp);
        QFETCH(bool, bDown);
        PlayPageFixture fixture(nFiles, nFiles);
        // Set before the activation, which has to resume this channel and not start again at 0.
        fixture.Page().m_nChannel = nChannel;
        QVERIFY(fixture.Select(kPlayPage));
        QCOMPARE(fixture.Sheet()->GetActiveIndex(), kPlayPage);
        QVERIFY(fixture.m_sheet.Boxes().m_boxes.empty());
        QCOMPARE(fixture.Enabled(res::IDC_CHANNEL_UP), bUp);
        QCOMPARE(fixture.Enabled(res::IDC_CHANNEL_DOWN), bDown);
        // The whole list is compared: activation sets the media once and does not start it.
        QCOMPARE(fixture.Calls(), QStringList({"URL " + File(nChannel)}));
    }

    // A switch allows steps up to the last counted channel, each activation one step further.
    void fiveFilesTwoChannels()
    {
        // Activation measures Up against the 5 files, a switch against the 2 counted channels. At
        // channel 1 a switch therefore disables Up (1 is the last counted), while coming back to
        // the page enables it again (1 is below 4).
        PlayPageFixture fixture(5, 2);
        QVERIFY(fixture.Select(kPlayPage));
        QVERIFY(fixture.Enabled(res::IDC_CHANNEL_UP));
        // A copy of the generator draws the number, so the page's own draw during the click yields
        // the same one. It has to be taken right before the click; the noise lies between 0 and
        // 4999.
        const int nNoiseExpected = platform::CRandomGenerator(platform::GetRandomGenerator()).Next() % 5000;

        fixture.Button(res::IDC_CHANNEL_UP)->click();
        QCOMPARE(fixture.Page().m_nChannel, 1);
        QCOMPARE(fixture.Calls().back(), "URL " + File(1));
        QCOMPARE(fixture.Page().m_nNoise, nNoiseExpected);
        QVERIFY(!fixture.Enabled(res::IDC_CHANNEL_UP));
        QVERIFY(fixture.Enabled(res::IDC_CHANNEL_DOWN));

        QVERIFY(fixture.Select(kSettingsPage));
        QCOMPARE(fixture.Calls().back(), QStringLiteral("pause"));
        QVERIFY(fixture.Select(kPlayPage));
        QCOMPARE(fixture.Calls().back(), "URL " + File(1));
        QVERIFY(fixture.Enabled(res::IDC_CHANNEL_UP));
        fixture.Button(res::IDC_CHANNEL_UP)->click();
        QCOMPARE(fixture.Calls().back(), "URL " + File(2));
        QVERIFY(!fixture.Enabled(res::IDC_CHANNEL_UP));

        // From channel 2 the first click leads to 1, where Down must stay enabled for the second
        // click to count.
        fixture.Button(res::IDC_CHANNEL_DOWN)->click();
        fixture.Button(res::IDC_CHANNEL_DOWN)->click();
        QCOMPARE(fixture.Page().m_nChannel, 0);
        QCOMPARE(fixture.Calls().back(), "URL " + File(0));
        QVERIFY(!fixture.Enabled(res::IDC_CHANNEL_DOWN));
    }

    void playingAddsPlayToEverySetURL()
    {
        PlayPageFixture fixture(3, 3);
        QVERIFY(fixture.Select(kPlayPage));
        fixture.Player()->FirePlayState(3);
        fixture.Button(res::IDC_CHANNEL_UP)->click();
        // Index 0 is the URL set by the activation. After the click the list holds three calls, so
        // the next check starts at 3.
        QCOMPARE(fixture.Calls().mid(1), QStringList({"URL " + File(1), "play"}));
        QVERIFY(fixture.Select(kSettingsPage));
        QVERIFY(fixture.Select(kPlayPage));
        // Leaving sends "pause", but the fake reports no new state by itself. The page still
        // counts as playing and adds "play" on its return.
        QCOMPARE(fixture.Calls().mid(3), QStringList({"pause", "URL " + File(1), "play"}));
    }

    void buttonTextFollowsTheReportedStateOnly()
    {
        PlayPageFixture fixture(1, 1);
        QVERIFY(fixture.Select(kPlayPage));
        QPushButton* pButton = fixture.Button(res::IDC_PLAY_PAUSE);
        QCOMPARE(pButton->text(), QStringLiteral(">"));
        // The click only sends a request. The text must wait for the player's report, or it would
        // be wrong whenever the player does not follow.
        pButton->click();
        QCOMPARE(fixture.Calls().back(), QStringLiteral("play"));
        QCOMPARE(pButton->text(), QStringLiteral(">"));
        fixture.Player()->FirePlayState(3);
        QCOMPARE(pButton->text(), QStringLiteral("||"));
        QCOMPARE(pButton->accessibleName(), QStringLiteral("Pause"));
        pButton->click();
        QCOMPARE(fixture.Calls().back(), QStringLiteral("pause"));
        QCOMPARE(pButton->text(), QStringLiteral("||"));
        fixture.Player()->FirePlayState(2);
        QCOMPARE(pButton->text(), QStringLiteral(">"));
        // The accessible name has to change together with the symbol, since ">" and "||" tell a
        // screen reader little.
        QCOMPARE(pButton->accessibleName(), QStringLiteral("Wiedergabe"));
        QVERIFY(!fixture.Page().m_bPlaying);
    }

    void noiseTimerStartsAndItsStopIsRequested()
    {
        PlayPageFixture fixture(1, 1);
        QVERIFY(fixture.Select(kPlayPage));
        CPlayPage& page = fixture.Page();
        // 0 means that no timer runs; activation alone does not start one.
        QCOMPARE(page.m_nNoiseTimer, platform::UINT_PTR(0));
        fixture.Player()->FirePlayState(2);
        QVERIFY2(!page.m_bStopNoise, "no timer runs, so there is nothing to stop");

        fixture.Player()->FirePlayState(3);
        QCOMPARE(page.m_nNoiseTimer, platform::UINT_PTR(1));
        QVERIFY(!page.m_bStopNoise);
        // A new noise frame every 50 ms, as precisely as the system allows.
        const QList<const QTimer*> timers = RunningTimers(page.GetSafeHwnd());
        QCOMPARE(timers.size(), 1);
        QCOMPARE(timers.front()->interval(), 50);
        QCOMPARE(timers.front()->timerType(), Qt::PreciseTimer);
        // State 6 only raises the stop flag and the timer keeps its id. State 3 then withdraws the
        // request, and the running timer is used on.
        fixture.Player()->FirePlayState(6);
        QVERIFY(page.m_bStopNoise);
        QCOMPARE(page.m_nNoiseTimer, platform::UINT_PTR(1));
        fixture.Player()->FirePlayState(3);
        QVERIFY(!page.m_bStopNoise);
        QCOMPARE(page.m_nNoiseTimer, platform::UINT_PTR(1));

        // Leaving kills the timer at once and clears a pending stop.
        fixture.Player()->FirePlayState(8);
        QVERIFY(fixture.Select(kSettingsPage));
        QCOMPARE(page.m_nNoiseTimer, platform::UINT_PTR(0));
        QVERIFY(!page.m_bStopNoise);
        // KillTimer fails for an unknown id, which shows that the timer itself is gone and not
        // just the page's field reset.
        QVERIFY(!page.KillTimer(1));
        QVERIFY(RunningTimers(page.GetSafeHwnd()).isEmpty());
    }

    void videoWindowIsFoundByItsExactClassName_data()
    {
        QTest::addColumn<QByteArray>("className");
        QTest::addColumn<bool>("bFound");
        QTest::newRow("exact") << QByteArray("WMPVideoWindow") << true;
        // The near misses each catch a different loose comparison: by prefix, without regard to
        // case, or only over the length of the shorter name.
        QTest::newRow("further characters") << QByteArray("WMPVideoWindowX") << false;
        QTest::newRow("other letter case") << QByteArray("wmpvideowindow") << false;
        QTest::newRow("cut short") << QByteArray("WMPVideoWindo") << false;
    }

    void videoWindowIsFoundByItsExactClassName()
    {
        QFETCH(QByteArray, className);
        QFETCH(bool, bFound);
        // className is declared before the fixture and outlives it, so the pointer stays valid for
        // as long as the fake may use it.
        PlayPageFixture fixture(1, 1, className.constData());
        QVERIFY(fixture.Select(kPlayPage));
        QVERIFY2(!fixture.Page().m_wndPlayer.GetSafeHwnd(), "nothing is held before the first play state");
        fixture.Player()->FirePlayState(9);
        QCOMPARE(fixture.Page().m_wndPlayer.GetSafeHwnd(), bFound ? fixture.Player()->m_pVideoWindow : nullptr);
    }

    void channelSwitchForgetsTheVideoWindowUntilTheNextEvent()
    {
        PlayPageFixture fixture(2, 2);
        QVERIFY(fixture.Select(kPlayPage));
        CPlayPage& page = fixture.Page();
        fixture.Player()->FirePlayState(3);
        QCOMPARE(page.m_wndPlayer.GetSafeHwnd(), fixture.Player()->m_pVideoWindow);
        fixture.Button(res::IDC_CHANNEL_UP)->click();
        // The page only borrows the window handle. A switch drops it, and the next play state
        // looks it up again.
        QVERIFY(!page.m_wndPlayer.GetSafeHwnd());
        QVERIFY2(fixture.Player()->m_pVideoWindow, "the page never destroys the player's window");
        fixture.Player()->FirePlayState(9);
        QCOMPARE(page.m_wndPlayer.GetSafeHwnd(), fixture.Player()->m_pVideoWindow);
        QVERIFY(fixture.Select(kSettingsPage));
        QVERIFY(!page.m_wndPlayer.GetSafeHwnd());
    }

    // An index outside the list changes nothing: no media, no noise amount, the video window kept.
    void switchingOutsideTheListDoesNothing_data()
    {
        QTest::addColumn<int>("nChannel");
        // With three files the valid indexes are 0 to 2, so both rows lie just outside.
        QTest::newRow("below the first") << -1;
        QTest::newRow("past the last") << 3;
    }

    void switchingOutsideTheListDoesNothing()
    {
        QFETCH(int, nChannel);
        PlayPageFixture fixture(3, 3);
        // The middle channel has both buttons enabled, so a wrong update of either one would show.
        fixture.Page().m_nChannel = 1;
        QVERIFY(fixture.Select(kPlayPage));
        CPlayPage& page = fixture.Page();
        fixture.Player()->FirePlayState(3);
        QVERIFY(page.m_wndPlayer.GetSafeHwnd());
        // A copy, because comparing the live list with itself would always succeed.
        const QStringList calls = fixture.Calls();
        const platform::CRandomGenerator before = platform::GetRandomGenerator();
        // A marker value. A new draw could hit 1234 by chance, which is why the generator is
        // compared as well.
        page.m_nNoise = 1234;

        page.SwitchChannel(nChannel);

        QCOMPARE(fixture.Calls(), calls);
        QCOMPARE(page.m_nNoise, 1234);
        platform::CRandomGenerator now = platform::GetRandomGenerator();
        platform::CRandomGenerator then = before;
        for (int i = 0; i < 4; ++i) // four numbers fix the generator's state: none was drawn
            QCOMPARE(now.Next(), then.Next());
        QCOMPARE(page.m_wndPlayer.GetSafeHwnd(), fixture.Player()->m_pVideoWindow);
        QVERIFY(fixture.Enabled(res::IDC_CHANNEL_UP));
        QVERIFY(fixture.Enabled(res::IDC_CHANNEL_DOWN));
    }

    void repaintIsRecorded_data()
    {
        QTest::addColumn<QString>("strCause");
        QTest::newRow("play state event") << "event";
        QTest::newRow("video window drawn anew") << "video";
        QTest::newRow("page painted") << "paint";
    }

    void repaintIsRecorded()
    {
        QFETCH(QString, strCause);
        PlayPageFixture fixture(1, 1);
        QVERIFY(fixture.Select(kPlayPage));
        CPlayPage& page = fixture.Page();
        // Events left over from the activation must run before the flag is cleared, or a late
        // paint could set it and hide a missing one.
        QVERIFY(Settle());
        page.m_bRepainted = false;
        if (strCause == "event")
            fixture.Player()->FirePlayState(3);
        else if (strCause == "video")
            fixture.Player()->FireOverlayCleared();
        else
            page.GetSafeHwnd()->repaint();
        QVERIFY(page.m_bRepainted);
    }

    // A control that yields no automation interface leaves the driver empty: every call does nothing.
    void withoutAnAutomationInterfaceEveryCallDoesNothing()
    {
        PlayPageFixture fixture(2, 2);
        // An empty factory replaces the fake registered by the fixture. This still takes effect
        // because the page's controls are created on its first selection; the next fixture
        // registers the fake again.
        platform::CDialogBuilder::RegisterControlFactory(platform::ControlKind::MediaPlayer, {});
        QVERIFY(fixture.Select(kPlayPage));
        CPlayPage& page = fixture.Page();
        QVERIFY(!fixture.Player());
        QVERIFY(!page.m_dispPlayer.GetDispatch());
        // An empty driver hands out an empty controls object, so chained calls need no check in
        // between.
        QVERIFY(!page.m_dispPlayer.GetControls().GetDispatch());
        fixture.Button(res::IDC_PLAY_PAUSE)->click();
        fixture.Button(res::IDC_CHANNEL_UP)->click();
        // The channel advances without a player, as it is the page's own state.
        QCOMPARE(page.m_nChannel, 1);
        QVERIFY(fixture.Select(kSettingsPage));
        QCOMPARE(fixture.Sheet()->GetActiveIndex(), kSettingsPage);
    }
};

ZF_TEST_MAIN(TestPlayPage)
#include "tst_playpage.moc"
