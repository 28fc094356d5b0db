// The real player control on the test clips, offscreen: every format plays
// and its frames reach the video window; the end of a clip; files that cannot
// be played; the video window's overlay layer.
#include "tests/support/FakeMachine.h"
#include "tests/support/SheetFixture.h"
#include "tests/support/TestMain.h"

#include "app/WizardApp.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "res/resource.h"

#include "platform/player/MediaPlayerControl.h"
#include "platform/player/PlayerDispIds.h"
#include "platform/player/VideoWindow.h"
#include "platform/win/WindowClass.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

// Generous: the decoder runs beside other tests and under the sanitizers.
constexpr int kTimeout = 30000;
// Stretches a two-second clip to eight, so that it still plays while a slow test looks at it.
constexpr double kSlow = 0.25;

QString Fixture(const char* pszName)
{
    return QStringLiteral(ZF_FIXTURES "/") + QLatin1String(pszName);
}

bool Near(QRgb actual, QRgb expected)
{
    // The clips are stored as YUV; a solid colour comes back within a few steps.
    constexpr int kTolerance = 40;
    return std::abs(qRed(actual) - qRed(expected)) <= kTolerance
        && std::abs(qGreen(actual) - qGreen(expected)) <= kTolerance
        && std::abs(qBlue(actual) - qBlue(expected)) <= kTolerance;
}

// A player as the template makes it, at the template's size, shown, with the play states it reports.
struct PlayerUnderTest {
    PlayerUnderTest()
        : pControl(std::make_unique<platform::CMediaPlayerControl>(platform::PlayerProperties(), nullptr))
    {
        pControl->resize(360, 293);
        QObject::connect(pControl.get(), &platform::COleControl::Event,
                         [this](platform::DISPID dispid, const QVariantList& params) {
                             if (dispid == platform::DISPID_PLAYSTATECHANGE)
                                 states << params.value(0).toInt();
                         });
        pControl->show();
    }

    QRgb VideoPixel() const
    {
        platform::CVideoWindow* pVideo = pControl->GetVideoWindow();
        // Above the moving square at the clips' bottom edge.
        return pVideo->grab().toImage().pixel(pVideo->width() / 2, pVideo->height() / 4);
    }

    std::unique_ptr<platform::CMediaPlayerControl> pControl;
    QList<int> states;
};

platform::CMediaPlayerControl* PlayerOf(const CPlayPage& page)
{
    return qobject_cast<platform::CMediaPlayerControl*>(page.GetDlgItem(res::IDC_PLAYER));
}

} // namespace

class TestPlayer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterTestResources(); }
    void cleanup()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void everyFormatPlaysIntoTheVideoWindow_data()
    {
        QTest::addColumn<QString>("strFile");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("mpg") << Fixture("red.mpg") << qRgb(255, 0, 0);
        QTest::newRow("mpeg") << Fixture("green.mpeg") << qRgb(0, 255, 0);
        QTest::newRow("wmv") << Fixture("blue.wmv") << qRgb(0, 0, 255);
        QTest::newRow("avi") << Fixture("yellow.avi") << qRgb(255, 255, 0);
    }

    void everyFormatPlaysIntoTheVideoWindow()
    {
        QFETCH(QString, strFile);
        QFETCH(QRgb, colour);
        PlayerUnderTest player;
        const platform::CVideoWindow* pVideo = player.pControl->GetVideoWindow();
        QCOMPARE(platform::GetClassNameA(pVideo), std::string("WMPVideoWindow"));
        QCOMPARE(pVideo->size(), QSize(360, 293));
        QVERIFY(!Near(player.VideoPixel(), colour));

        player.pControl->SetURL(strFile);
        QTRY_VERIFY_WITH_TIMEOUT(player.states.contains(platform::wmppsPlaying), kTimeout);
        QTRY_VERIFY2_WITH_TIMEOUT(Near(player.VideoPixel(), colour),
                                  qPrintable(QColor(player.VideoPixel()).name()), kTimeout);
        QCOMPARE(player.states.front(), int(platform::wmppsTransitioning));
    }

    void endOfAClipReportsMediaEndedThenStopped()
    {
        PlayerUnderTest player;
        player.pControl->SetURL(Fixture("yellow.avi"));
        QTRY_VERIFY_WITH_TIMEOUT(player.states.contains(platform::wmppsMediaEnded), kTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(player.states.size(), player.states.indexOf(platform::wmppsMediaEnded) + 2, kTimeout);
        const QList<int> tail = player.states.mid(player.states.size() - 3);
        QCOMPARE(tail, QList<int>({platform::wmppsPlaying, platform::wmppsMediaEnded, platform::wmppsStopped}));
    }

    void pauseAndPlayAreReported()
    {
        PlayerUnderTest player;
        player.pControl->GetPlayer().setPlaybackRate(kSlow);
        player.pControl->SetURL(Fixture("red.mpg"));
        QTRY_COMPARE_WITH_TIMEOUT(player.states.back(), int(platform::wmppsPlaying), kTimeout);
        player.pControl->Pause();
        QTRY_COMPARE_WITH_TIMEOUT(player.states.back(), int(platform::wmppsPaused), kTimeout);
        player.pControl->Play();
        QTRY_COMPARE_WITH_TIMEOUT(player.states.back(), int(platform::wmppsPlaying), kTimeout);
    }

    void filesThatCannotBePlayedNeverReportPlaying_data()
    {
        QTest::addColumn<QString>("strFile");
        QTest::newRow("corrupt") << Fixture("corrupt.avi");
        QTest::newRow("missing") << QStringLiteral(ZF_FIXTURES "/no such clip.avi");
        QTest::newRow("removed since the search") << QString();
    }

    void filesThatCannotBePlayedNeverReportPlaying()
    {
        QFETCH(QString, strFile);
        QTemporaryDir dir;
        if (strFile.isEmpty()) {
            strFile = dir.filePath(QStringLiteral("found.wmv"));
            QVERIFY(QFile::copy(Fixture("blue.wmv"), strFile));
            QVERIFY(QFile::remove(strFile));
        }
        PlayerUnderTest player;
        player.pControl->SetURL(strFile);
        QTRY_COMPARE_WITH_TIMEOUT(player.states.back(), int(platform::wmppsReady), kTimeout);
        QVERIFY(!player.states.contains(platform::wmppsPlaying));
        // No box or window of the player's own.
        QCOMPARE(QApplication::topLevelWidgets(), QWidgetList({player.pControl.get()}));
        // The next file plays all the same.
        player.pControl->SetURL(Fixture("red.mpg"));
        QTRY_VERIFY_WITH_TIMEOUT(player.states.contains(platform::wmppsPlaying), kTimeout);
    }

    void overlayIsXoredOverTheFrameAndClearedWhenDrawnAnew()
    {
        PlayerUnderTest player;
        platform::CVideoWindow* pVideo = player.pControl->GetVideoWindow();
        player.pControl->SetURL(Fixture("green.mpeg"));
        QTRY_VERIFY_WITH_TIMEOUT(Near(player.VideoPixel(), qRgb(0, 255, 0)), kTimeout);
        QSignalSpy drawnAnew(player.pControl.get(), &platform::COleControl::OverlayCleared);

        QImage dots(3, 2, QImage::Format_RGB32);
        dots.fill(Qt::black);
        dots.setPixel(1, 1, qRgb(255, 255, 255));
        dots.setPixel(2, 0, qRgb(16, 16, 16));
        const QPoint at(100, 50);
        pVideo->XorIntoOverlay(dots, at);
        QCOMPARE(pVideo->GetOverlay().size(), pVideo->size());
        QCOMPARE(pVideo->GetOverlay().pixel(101, 51), qRgb(255, 255, 255));
        const QImage shown = pVideo->grab().toImage();
        const QImage picture = pVideo->GetPicture();
        QCOMPARE(shown.pixel(101, 51), picture.pixel(101, 51) ^ 0x00FFFFFFu);
        QCOMPARE(shown.pixel(102, 50), picture.pixel(102, 50) ^ 0x00101010u);
        QCOMPARE(shown.pixel(100, 50), picture.pixel(100, 50));

        // Twice restores the picture; a part beyond the window is cut off.
        pVideo->XorIntoOverlay(dots, at);
        pVideo->XorIntoOverlay(dots, QPoint(pVideo->width() - 2, -1)); // its white dot lands on (width - 1, 0)
        QImage cleared(pVideo->size(), QImage::Format_RGB32);
        cleared.fill(Qt::black);
        cleared.setPixel(pVideo->width() - 1, 0, qRgb(255, 255, 255));
        QCOMPARE(pVideo->GetOverlay(), cleared);
        QCOMPARE(drawnAnew.count(), 0);

        player.pControl->resize(200, 150);
        QCOMPARE(drawnAnew.count(), 1);
        cleared = QImage(QSize(200, 150), QImage::Format_RGB32);
        cleared.fill(Qt::black);
        QCOMPARE(pVideo->GetOverlay(), cleared);

        pVideo->XorIntoOverlay(dots, at);
        player.pControl->SetURL(Fixture("red.mpg"));
        QCOMPARE(drawnAnew.count(), 2);
        QCOMPARE(pVideo->GetOverlay(), cleared);
    }

    // On the page: the button follows what the player reports, never the press itself.
    void pageRoundTripOfPlayAndPause()
    {
        FakeMachine machine;
        platform::CMessageBoxRecorder boxes;
        SheetFixture fixture;
        fixture.Sheet()->m_bChannelFound = true;
        CScanPage& scan = fixture.m_pFrame->m_pageScan;
        scan.m_nChannels = 1;
        scan.m_lstFiles.AddTail(Fixture("blue.wmv"));
        CPlayPage& page = fixture.m_pFrame->m_pagePlay;
        QVERIFY(fixture.Sheet()->SetActivePage(2));
        platform::CMediaPlayerControl* pPlayer = PlayerOf(page);
        QVERIFY(pPlayer);
        pPlayer->GetPlayer().setPlaybackRate(kSlow);
        QList<int> states;
        connect(pPlayer, &platform::COleControl::Event, this, [&states](platform::DISPID, const QVariantList& params) {
            states << params.value(0).toInt();
        });
        auto* pButton = qobject_cast<QPushButton*>(page.GetDlgItem(res::IDC_PLAY_PAUSE));

        QTRY_COMPARE_WITH_TIMEOUT(pButton->text(), QStringLiteral("||"), kTimeout);
        QVERIFY(page.m_bPlaying);
        QCOMPARE(page.m_nNoiseTimer, platform::UINT_PTR(1));
        QCOMPARE(page.m_wndPlayer.GetSafeHwnd(), pPlayer->GetVideoWindow());

        pButton->click();
        QCOMPARE(pButton->text(), QStringLiteral("||"));
        QTRY_COMPARE_WITH_TIMEOUT(pButton->text(), QStringLiteral(">"), kTimeout);
        QVERIFY(states.contains(platform::wmppsPaused));
        // The pause requests the noise's stop; the next tick carries it out.
        QTRY_COMPARE_WITH_TIMEOUT(page.m_nNoiseTimer, platform::UINT_PTR(0), kTimeout);
        QVERIFY(!page.m_bStopNoise);

        pButton->click();
        QCOMPARE(pButton->text(), QStringLiteral(">"));
        QTRY_COMPARE_WITH_TIMEOUT(pButton->text(), QStringLiteral("||"), kTimeout);
        QCOMPARE(page.m_nNoiseTimer, platform::UINT_PTR(1));
        QVERIFY(!page.m_bStopNoise);
        QVERIFY(boxes.m_boxes.empty());
    }

    void closingTheSheetWhileAClipPlaysEndsTheProgram_data()
    {
        QTest::addColumn<bool>("bLeavePage");
        QTest::newRow("on the play page") << false;
        QTest::newRow("after leaving it") << true;
    }

    void closingTheSheetWhileAClipPlaysEndsTheProgram()
    {
        QFETCH(bool, bLeavePage);
        FakeMachine machine;
        platform::CMessageBoxRecorder boxes;
        CWizardApp app;
        QVERIFY(app.InitInstance());
        auto* pFrame = static_cast<CMainFrame*>(app.m_pMainWnd);
        CMainDialog* pSheet = pFrame->m_pSheet;
        pSheet->m_bChannelFound = true;
        pFrame->m_pageScan.m_nChannels = 1;
        pFrame->m_pageScan.m_lstFiles.AddTail(Fixture("yellow.avi"));
        QVERIFY(pSheet->SetActivePage(2));
        PlayerOf(pFrame->m_pagePlay)->GetPlayer().setPlaybackRate(kSlow);
        QTRY_VERIFY_WITH_TIMEOUT(pFrame->m_pagePlay.m_bPlaying, kTimeout);
        if (bLeavePage)
            QVERIFY(pSheet->SetActivePage(0));

        const QPointer<CMainFrame> pFrameAlive(pFrame);
        const QPointer<platform::CMediaPlayerControl> pPlayerAlive(PlayerOf(pFrame->m_pagePlay));
        QTimer::singleShot(0, pSheet->GetSafeHwnd(), [pSheet] { pSheet->GetSafeHwnd()->close(); });
        QVERIFY(RunUntilQuit(kTimeout));
        QVERIFY(!pPlayerAlive);
        QVERIFY(!pFrameAlive);
        QVERIFY(boxes.m_boxes.empty());
    }
};

ZF_TEST_MAIN(TestPlayer)
#include "tst_player.moc"
