// The play page's reception noise: one tick after another, against frames
// computed from the program's random generator.
#include "tests/support/SheetFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/XorTestWindow.h"

#include "platform/base/RandomGenerator.h"
#include "platform/testing/FakePlayerControl.h"
#include "platform/win/GdiObjects.h"
#include "platform/win/WindowClass.h"
#include "res/resource.h"

#include <QPaintEvent>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr platform::UINT_PTR kNoiseTimer = 1;
constexpr platform::UINT kNeverFires = 3600 * 1000; // ticks are called directly where time does not matter
// Generous: a loaded machine or the sanitizers may hold the 50 ms timer back for long.
constexpr int kTimeout = 30000;
const QSize kVideoSize(360, 293);

// The frame one tick draws and the state it leaves, computed from a copy of the generator.
struct Tick {
    QImage frame;
    int nNoiseAfter = 0;
    platform::CRandomGenerator generatorAfter;
};

Tick NextTick(platform::CRandomGenerator generator, int nNoise, const QSize& size)
{
    Tick tick;
    tick.frame = QImage(size, QImage::Format_RGB32);
    tick.frame.fill(Qt::black);
    for (const QRgb dot : {qRgb(16, 16, 16), qRgb(255, 255, 255)}) {
        for (int i = 0; i < nNoise; ++i) {
            const int x = generator.Next() % size.width();
            const int y = generator.Next() % size.height();
            tick.frame.setPixel(x, y, dot);
        }
    }
    tick.nNoiseAfter = std::clamp(nNoise + generator.Next() % 300 - 150, 1, 5000);
    tick.generatorAfter = generator;
    return tick;
}

// Two generators are in the same state when they go on alike (four numbers fix the 32-bit state).
bool SameState(platform::CRandomGenerator a, platform::CRandomGenerator b)
{
    for (int i = 0; i < 4; ++i)
        if (a.Next() != b.Next())
            return false;
    return true;
}

QImage Gradient(const QSize& size, int nPhase)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x + nPhase) & 0xFF, (y * 3) & 0xFF, (x ^ y ^ nPhase) & 0xFF));
    return image;
}

// Draws numbers until the step of the next tick from nNoise satisfies the wish, so that a tick
// at a bound is known to step across it.
template <typename Wish>
void AdvanceUntilStep(int nNoise, Wish wish)
{
    for (;;) {
        platform::CRandomGenerator generator = platform::GetRandomGenerator();
        for (int i = 0; i < 4 * nNoise; ++i)
            generator.Next();
        if (wish(generator.Next() % 300 - 150))
            return;
        platform::rand();
    }
}

// The real sheet on the play page, with a player that plays nothing and a test window as its video
// window, found by the page's own search on the first play state event.
class NoiseFixture {
public:
    NoiseFixture()
    {
        CMainDialog* pSheet = m_sheet.Sheet();
        pSheet->m_bAdapterTested = true;
        pSheet->m_bChannelFound = true;
        CScanPage& pageScan = m_sheet.Scan();
        pageScan.m_lstFiles.AddTail(QStringLiteral("/videos/channel0.mpg"));
        pageScan.m_lstFiles.AddTail(QStringLiteral("/videos/channel1.mpg"));
        pageScan.m_nChannels = 2;
        pSheet->SetActivePage(kPlayPage);
        CPlayPage& page = Page();
        m_pPlayer = qobject_cast<platform::CFakePlayerControl*>(page.GetDlgItem(res::IDC_PLAYER)->GetSafeHwnd());
        m_pVideo = new XorTestWindow(m_pPlayer);
        platform::SetClassName(m_pVideo, "WMPVideoWindow");
        m_pVideo->resize(kVideoSize);
        m_pVideo->show();
        m_pVideo->SetPicture(Gradient(kVideoSize, 0));
        m_pVideo->SetOnDrawnAnew([this] { Page().m_bRepainted = true; });
        m_pPlayer->FirePlayState(3);
        // Ticks are called directly; the timer keeps its id but never fires by itself.
        page.m_nNoiseTimer = page.SetTimer(kNoiseTimer, kNeverFires);
    }

    CPlayPage& Page() const { return m_sheet.Play(); }
    QSize VideoSize() const { return Page().m_wndPlayer.GetClientRect().size(); }
    // Ticks once and returns what the tick was expected to draw.
    Tick TickOnce() const
    {
        const Tick expected = NextTick(platform::GetRandomGenerator(), Page().m_nNoise, VideoSize());
        Page().OnTimer(kNoiseTimer);
        return expected;
    }

    SheetFixture m_sheet;
    platform::CFakePlayerControl* m_pPlayer = nullptr;
    QPointer<XorTestWindow> m_pVideo;
};

} // namespace

class TestNoise : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RegisterTestResources();
        platform::CFakePlayerControl::Register("NoVideoWindow"); // the test window is the video window
    }
    void init() { m_nObjects = platform::GetGdiObjectCount(); }
    void cleanup()
    {
        // Of all a tick acquires, only the kept frame outlives it, and it goes with the page.
        QCOMPARE(platform::GetGdiObjectCount(), m_nObjects);
    }

    void oneTickDrawsAFrameFromTheGenerator_data()
    {
        QTest::addColumn<int>("nNoise");
        QTest::addColumn<int>("nMinStep"); // the steps the tick is to take
        QTest::addColumn<int>("nMaxStep");
        QTest::newRow("at start") << 4000 << -150 << 149;
        QTest::newRow("no dots after a channel switch") << 0 << -150 << 149;
        QTest::newRow("a step past the top is held at 5000") << 5000 << 1 << 149;
        QTest::newRow("a step below 1 is held at 1") << 1 << -150 << -2;
        QTest::newRow("a step to 0 is held at 1") << 1 << -1 << -1;
    }

    void oneTickDrawsAFrameFromTheGenerator()
    {
        QFETCH(int, nNoise);
        QFETCH(int, nMinStep);
        QFETCH(int, nMaxStep);
        NoiseFixture fixture;
        CPlayPage& page = fixture.Page();
        QVERIFY(!page.m_pNoiseBitmap);
        page.m_nNoise = nNoise;
        AdvanceUntilStep(nNoise, [=](int nStep) { return nStep >= nMinStep && nStep <= nMaxStep; });
        const QImage picture = fixture.m_pVideo->GetPicture().copy();
        const int nObjects = platform::GetGdiObjectCount();

        const int nCopies = fixture.m_pVideo->GetXorCopies();
        const Tick expected = fixture.TickOnce();

        QCOMPARE(fixture.m_pVideo->GetXorCopies() - nCopies, 1); // no previous frame: only the new one
        QVERIFY(SameState(platform::GetRandomGenerator(), expected.generatorAfter)); // 4 x m_nNoise + 1 numbers
        QVERIFY(page.m_pNoiseBitmap);
        QVERIFY(SameColours(page.m_pNoiseBitmap->GetImage(), expected.frame));
        QVERIFY(SameColours(fixture.m_pVideo->GetOverlay(), expected.frame));
        QVERIFY(SameColours(fixture.m_pVideo->GetShownPicture(), XorImages(picture, expected.frame)));
        QCOMPARE(fixture.m_pVideo->GetPicture(), picture);
        if (nNoise == 0)
            QVERIFY(SameColours(fixture.m_pVideo->GetShownPicture(), picture));
        QCOMPARE(page.m_nNoise, expected.nNoiseAfter);
        QVERIFY(page.m_nNoise >= 1 && page.m_nNoise <= 5000);
        QCOMPARE(page.m_bRepainted, false);
        QCOMPARE(page.m_nNoiseTimer, kNoiseTimer);
        QCOMPARE(platform::GetGdiObjectCount(), nObjects + 1);
    }

    void theSecondTickLeavesOnlyItsFrame_data()
    {
        QTest::addColumn<QString>("strBetween");
        QTest::newRow("nothing: the first frame is XOR-ed away") << "";
        QTest::newRow("the video window drawn anew") << "drawn anew";
        QTest::newRow("the page painted") << "painted";
        QTest::newRow("a play state event") << "play state";
        QTest::newRow("the sheet moved") << "moved";
    }

    void theSecondTickLeavesOnlyItsFrame()
    {
        QFETCH(QString, strBetween);
        NoiseFixture fixture;
        CPlayPage& page = fixture.Page();
        const QImage picture = fixture.m_pVideo->GetPicture().copy();
        fixture.TickOnce();
        if (strBetween == "drawn anew") {
            fixture.m_pVideo->resize(kVideoSize - QSize(1, 1));
            fixture.m_pVideo->resize(kVideoSize);
            fixture.m_pVideo->SetPicture(picture);
        } else if (strBetween == "painted") {
            QPaintEvent paint(page.GetSafeHwnd()->rect());
            QCoreApplication::sendEvent(page.GetSafeHwnd(), &paint);
        } else if (strBetween == "play state") {
            fixture.m_pPlayer->FirePlayState(3);
            page.m_nNoiseTimer = page.SetTimer(kNoiseTimer, kNeverFires);
        } else if (strBetween == "moved") {
            fixture.m_sheet.Window()->move(fixture.m_sheet.Window()->pos() + QPoint(11, 5));
            QVERIFY(Settle());
        }
        QCOMPARE(page.m_bRepainted, !strBetween.isEmpty());
        const int nObjects = platform::GetGdiObjectCount();
        const int nCopies = fixture.m_pVideo->GetXorCopies();

        const Tick second = fixture.TickOnce();

        // The first frame is copied away only where nothing came in between; the second always on.
        QCOMPARE(fixture.m_pVideo->GetXorCopies() - nCopies, strBetween.isEmpty() ? 2 : 1);

        QVERIFY(SameState(platform::GetRandomGenerator(), second.generatorAfter));
        QVERIFY(SameColours(fixture.m_pVideo->GetOverlay(), second.frame));
        QVERIFY(SameColours(fixture.m_pVideo->GetShownPicture(), XorImages(picture, second.frame)));
        QVERIFY(SameColours(page.m_pNoiseBitmap->GetImage(), second.frame));
        QCOMPARE(platform::GetGdiObjectCount(), nObjects); // the first frame deleted, the second kept
        QCOMPARE(page.m_bRepainted, false);
    }

    void ticksOverMovingPicturesNeverBuildUp()
    {
        NoiseFixture fixture;
        std::vector<QImage> frames;
        for (int i = 1; i <= 6; ++i) {
            fixture.m_pVideo->SetPicture(Gradient(kVideoSize, i * 40)); // new video frames keep the layer
            frames.push_back(fixture.TickOnce().frame);
            QVERIFY(SameColours(fixture.m_pVideo->GetOverlay(), frames.back()));
        }
        // The kept frame copied once more takes the noise away entirely, over whatever picture shows.
        const QImage picture = fixture.m_pVideo->GetPicture().copy();
        platform::CDC* pDC = fixture.Page().m_wndPlayer.GetDC();
        platform::CDC dcMem;
        dcMem.CreateCompatibleDC(pDC);
        platform::CBitmap* pStock = dcMem.SelectObject(fixture.Page().m_pNoiseBitmap);
        pDC->BitBlt(0, 0, kVideoSize.width(), kVideoSize.height(), &dcMem, 0, 0, platform::SRCINVERT);
        dcMem.SelectObject(pStock);
        dcMem.DeleteDC();
        fixture.Page().m_wndPlayer.ReleaseDC(pDC);
        QCOMPARE(fixture.m_pVideo->GetShownPicture(), picture);
    }

    void aStopRequestEndsTheTimerAfterExactlyOneMoreFrame()
    {
        NoiseFixture fixture;
        CPlayPage& page = fixture.Page();
        fixture.m_pPlayer->FirePlayState(3); // the real timer: it is to end by itself
        fixture.m_pPlayer->FirePlayState(2);
        QCOMPARE(page.m_bStopNoise, true);
        const Tick last = NextTick(platform::GetRandomGenerator(), page.m_nNoise, kVideoSize);
        QTRY_COMPARE_WITH_TIMEOUT(page.m_nNoiseTimer, platform::UINT_PTR(0), kTimeout);
        QCOMPARE(page.m_bStopNoise, false);
        QVERIFY2(!page.KillTimer(kNoiseTimer), "the timer itself is gone from the page window");
        QVERIFY(SameColours(fixture.m_pVideo->GetOverlay(), last.frame)); // its dots stay until a repaint
        QTest::qWait(200);
        QVERIFY(SameState(platform::GetRandomGenerator(), last.generatorAfter)); // no tick after it
        page.OnTimer(kNoiseTimer); // a late message for the ended timer is not the noise timer's
        QVERIFY(SameState(platform::GetRandomGenerator(), last.generatorAfter));
    }

    // A play state 3 before the next tick cancels the stop: that tick draws and the timer goes on.
    void aPlayStateBeforeTheNextTickCancelsTheStop()
    {
        NoiseFixture fixture;
        CPlayPage& page = fixture.Page();
        fixture.m_pPlayer->FirePlayState(6);
        QCOMPARE(page.m_bStopNoise, true);
        fixture.m_pPlayer->FirePlayState(3);
        QCOMPARE(page.m_bStopNoise, false);
        page.m_nNoiseTimer = page.SetTimer(kNoiseTimer, kNeverFires);

        for (int i = 0; i < 2; ++i) {
            const Tick expected = fixture.TickOnce();
            QVERIFY(SameColours(fixture.m_pVideo->GetOverlay(), expected.frame));
            QCOMPARE(page.m_nNoiseTimer, kNoiseTimer);
            QCOMPARE(page.m_bStopNoise, false);
        }
        QVERIFY2(page.KillTimer(kNoiseTimer), "the timer still runs on the page window");
        page.m_nNoiseTimer = 0;
    }

    void anotherTimerIdDrawsNothing()
    {
        NoiseFixture fixture;
        const platform::CRandomGenerator before = platform::GetRandomGenerator();
        fixture.Page().OnTimer(kNoiseTimer + 1);
        QVERIFY(SameState(platform::GetRandomGenerator(), before));
        QVERIFY(!fixture.Page().m_pNoiseBitmap);
        QVERIFY(SameColours(fixture.m_pVideo->GetShownPicture(), fixture.m_pVideo->GetPicture()));
    }

    void aTickWithoutAVideoWindowKeepsAStopPending_data()
    {
        QTest::addColumn<bool>("bDestroyed");
        QTest::newRow("detached by a channel switch") << false;
        QTest::newRow("the attached window is gone") << true;
    }

    void aTickWithoutAVideoWindowKeepsAStopPending()
    {
        QFETCH(bool, bDestroyed);
        NoiseFixture fixture;
        CPlayPage& page = fixture.Page();
        if (bDestroyed)
            delete fixture.m_pVideo;
        else
            page.OnChannelUp();
        page.m_bStopNoise = true;
        const platform::CRandomGenerator before = platform::GetRandomGenerator();
        page.OnTimer(kNoiseTimer);
        QVERIFY(SameState(platform::GetRandomGenerator(), before));
        QVERIFY(!page.m_pNoiseBitmap);
        QCOMPARE(page.m_bStopNoise, true);
        QCOMPARE(page.m_nNoiseTimer, kNoiseTimer);

        // Once the next play state event has found a video window, the next tick draws its frame
        // and carries the stop out.
        if (bDestroyed) {
            auto* pVideo = new XorTestWindow(fixture.m_pPlayer);
            platform::SetClassName(pVideo, "WMPVideoWindow");
            pVideo->resize(kVideoSize);
            pVideo->show();
        }
        fixture.m_pPlayer->FirePlayState(1);
        auto* pVideo = dynamic_cast<XorTestWindow*>(page.m_wndPlayer.GetSafeHwnd());
        QVERIFY(pVideo);
        const Tick last = fixture.TickOnce();
        QVERIFY(SameColours(pVideo->GetOverlay(), last.frame));
        QCOMPARE(page.m_nNoiseTimer, platform::UINT_PTR(0));
        QCOMPARE(page.m_bStopNoise, false);
    }

    void aTickOnAPageWithoutWindowIsDropped()
    {
        CPlayPage page;
        page.m_nNoiseTimer = kNoiseTimer;
        page.m_bStopNoise = true;
        const platform::CRandomGenerator before = platform::GetRandomGenerator();
        page.OnTimer(kNoiseTimer);
        QVERIFY(SameState(platform::GetRandomGenerator(), before));
        QCOMPARE(page.m_bStopNoise, true);
    }

    void aVideoWindowWithoutPixelsGetsNoFrameButItsStop_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("zero width") << QSize(0, kVideoSize.height());
        QTest::newRow("zero height") << QSize(kVideoSize.width(), 0);
    }

    void aVideoWindowWithoutPixelsGetsNoFrameButItsStop()
    {
        QFETCH(QSize, size);
        NoiseFixture fixture;
        CPlayPage& page = fixture.Page();
        fixture.TickOnce();
        const platform::CBitmap* pKept = page.m_pNoiseBitmap;
        fixture.m_pVideo->resize(size);
        QCOMPARE(fixture.VideoSize(), size);
        page.m_bStopNoise = true;
        const int nNoise = page.m_nNoise;
        const platform::CRandomGenerator before = platform::GetRandomGenerator();
        const int nObjects = platform::GetGdiObjectCount();

        page.OnTimer(kNoiseTimer);

        QVERIFY(SameState(platform::GetRandomGenerator(), before));
        QCOMPARE(page.m_pNoiseBitmap, pKept);
        QCOMPARE(page.m_nNoise, nNoise);
        QCOMPARE(platform::GetGdiObjectCount(), nObjects);
        QCOMPARE(page.m_nNoiseTimer, platform::UINT_PTR(0));
        QCOMPARE(page.m_bStopNoise, false);
    }

    void leavingThePageEndsTheTimerAtOnceAndKeepsTheFrame()
    {
        NoiseFixture fixture;
        CPlayPage& page = fixture.Page();
        fixture.TickOnce();
        const platform::CBitmap* pKept = page.m_pNoiseBitmap;
        page.m_bStopNoise = true;
        QVERIFY(fixture.m_sheet.Sheet()->SetActivePage(kScanPage));
        QCOMPARE(page.m_nNoiseTimer, platform::UINT_PTR(0));
        QCOMPARE(page.m_bStopNoise, false);
        QCOMPARE(page.m_pNoiseBitmap, pKept);
        QCOMPARE(platform::GetGdiObjectCount(), m_nObjects + 1);
        const platform::CRandomGenerator before = platform::GetRandomGenerator();
        page.OnTimer(kNoiseTimer); // a tick already on its way when the page was left
        QVERIFY(SameState(platform::GetRandomGenerator(), before));
    }

    void destroyingThePageDeletesTheFrame()
    {
        auto pFixture = std::make_unique<NoiseFixture>();
        CPlayPage& page = pFixture->Page();
        pFixture->TickOnce();
        QVERIFY(page.m_pNoiseBitmap);
        QCOMPARE(platform::GetGdiObjectCount(), m_nObjects + 1);
        pFixture->m_sheet.Sheet()->DestroyWindow();
        QVERIFY(!page.m_pNoiseBitmap);
        QCOMPARE(page.m_nNoiseTimer, platform::UINT_PTR(0));
        QCOMPARE(platform::GetGdiObjectCount(), m_nObjects);
    }

private:
    int m_nObjects = 0;
};

ZF_TEST_MAIN(TestNoise)
#include "tst_noise.moc"
