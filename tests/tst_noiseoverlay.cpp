// The noise on the player's own video window: every frame a tick draws reaches the screen, whatever
// the clip's frame rate and however late the ticks come; and the layer, drawn where the dots are, is
// pixel for pixel what whole frames XOR-ed over the whole layer make of it, through many ticks with
// resizes, repaints and new pictures between them.
#include "tests/support/SheetFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/XorTestWindow.h"

#include "pages/play/PlayPage.h"
#include "platform/base/RandomGenerator.h"
#include "platform/player/VideoWindow.h"
#include "platform/testing/FakePlayerControl.h"

#include <QBackingStore>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPaintEvent>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <array>
#include <vector>

namespace {

constexpr platform::UINT_PTR kNoiseTimer = 1;
constexpr platform::UINT kNeverFires = 3600 * 1000; // the test calls the ticks
const QSize kVideoSize(420, 315);                   // a 352x288 clip in the play page's player

QImage Black(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

QImage Gradient(const QSize& size, int nPhase)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x + nPhase) & 0xFF, (y * 3 + nPhase) & 0xFF, (x ^ y) & 0xFF));
    return image;
}

// The frame a tick draws with nNoise dots of each colour, from a copy of the program's generator.
QImage NoiseFrame(platform::CRandomGenerator generator, int nNoise, const QSize& size)
{
    QImage frame = Black(size);
    for (const QRgb dot : {qRgb(16, 16, 16), qRgb(255, 255, 255)}) {
        for (int i = 0; i < nNoise; ++i) {
            const int x = generator.Next() % size.width();
            const int y = generator.Next() % size.height();
            frame.setPixel(x, y, dot);
        }
    }
    return frame;
}

size_t LayerHash(const QImage& layer)
{
    return qHash(QByteArrayView(reinterpret_cast<const char*>(layer.constBits()), layer.sizeInBytes()));
}

// The page's window with the player's video window in it, shown, attached as a play state event leaves
// it, and drawn anew as the player control reports it; the timer keeps its id and never fires.
struct NoisePage {
    NoisePage()
    {
        top.resize(kVideoSize + QSize(40, 60));
        page.CreatePage(&top);
        page.GetSafeHwnd()->setGeometry(top.rect());
        pVideo = new platform::CVideoWindow(page.GetSafeHwnd());
        pVideo->setGeometry(QRect(QPoint(9, 7), kVideoSize));
        QObject::connect(pVideo, &platform::CVideoWindow::DrawnAnew, pVideo, [this] { page.m_bRepainted = true; });
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        page.m_wndPlayer.Attach(pVideo);
        page.m_nNoiseTimer = page.SetTimer(kNoiseTimer, kNeverFires);
    }

    // What the window shows in the top-level window's backing store.
    QImage Shown() const
    {
        QPaintDevice* pDevice = top.backingStore()->paintDevice();
        if (pDevice->devType() != QInternal::Image)
            return {};
        const QRect rect(pVideo->mapTo(&top, QPoint(0, 0)), pVideo->size());
        return static_cast<QImage*>(pDevice)->copy(rect).convertToFormat(QImage::Format_RGB32);
    }

    CPlayPage page; // outlives its window, which goes with the top-level window: its OnDestroy runs
    QWidget top;
    platform::CVideoWindow* pVideo = nullptr;
};

// Records the layer's state at every paint of the whole window, and how many paints there were.
class PaintedLayers : public QObject {
public:
    explicit PaintedLayers(platform::CVideoWindow* pVideo)
        : m_pVideo(pVideo)
    {
        pVideo->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint) {
            ++m_nPaints;
            if (static_cast<QPaintEvent*>(pEvent)->region().contains(m_pVideo->rect()))
                m_setShown.insert(LayerHash(m_pVideo->GetOverlay()));
        }
        return false;
    }
    platform::CVideoWindow* m_pVideo;
    QSet<size_t> m_setShown;
    int m_nPaints = 0;
};

} // namespace

class TestNoiseOverlay : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RegisterTestResources();
        platform::CFakePlayerControl::Register("NoVideoWindow"); // the test's video window is the only one
    }

    // The noise table: pictures at a clip's frame intervals, ticks at 50 ms on average but late and then
    // catching up (as a busy event loop gives them), or on time; each tick's frame must be painted.
    void everyNoiseFrameIsShown_data()
    {
        QTest::addColumn<std::vector<int>>("vecPictureMs"); // intervals between pictures, repeated
        QTest::addColumn<std::vector<int>>("vecTickMs");    // intervals between ticks, repeated
        QTest::addColumn<bool>("bFramesCarryTheNoise");     // 25 a second with ticks on time: no paint of its own
        const std::vector<int> catchingUp{62, 38, 55, 33, 62};
        QTest::newRow("4 fps") << std::vector<int>{250} << catchingUp << false;
        QTest::newRow("5 fps") << std::vector<int>{200} << catchingUp << false;
        QTest::newRow("frames every 150 ms") << std::vector<int>{150} << catchingUp << false;
        QTest::newRow("frames every 240 ms") << std::vector<int>{240} << catchingUp << false;
        QTest::newRow("25 fps") << std::vector<int>{40} << catchingUp << false;
        QTest::newRow("irregular frames") << std::vector<int>{30, 150, 90, 240, 45, 10, 200, 60} << catchingUp << false;
        QTest::newRow("25 fps, ticks on time") << std::vector<int>{40} << std::vector<int>{50} << true;
    }

    void everyNoiseFrameIsShown()
    {
        QFETCH(std::vector<int>, vecPictureMs);
        QFETCH(std::vector<int>, vecTickMs);
        QFETCH(bool, bFramesCarryTheNoise);
        constexpr int kTicks = 30;
        NoisePage fixture;
        const std::array<QImage, 2> pictures{Gradient(kVideoSize, 0), Gradient(kVideoSize, 90)};
        fixture.pVideo->SetPicture(pictures[0]);
        QVERIFY(QTest::qWaitFor([&] { return SameColours(fixture.Shown(), pictures[0]); }));
        PaintedLayers painted(fixture.pVideo);

        // One precise poll drives both, each at its own times counted from the start, so that a late
        // call is followed by an early one, as a timer catches up.
        std::vector<size_t> vecDrawn;
        int nPictures = 0;
        qint64 nNextPicture = vecPictureMs[0];
        qint64 nNextTick = vecTickMs[0];
        QElapsedTimer clock;
        QEventLoop loop;
        QTimer poll;
        poll.setTimerType(Qt::PreciseTimer);
        poll.setInterval(1);
        connect(&poll, &QTimer::timeout, &loop, [&] {
            const qint64 nNow = clock.elapsed();
            if (nNow >= nNextPicture) {
                ++nPictures;
                fixture.pVideo->SetPicture(pictures[static_cast<std::size_t>(nPictures % 2)]);
                nNextPicture += vecPictureMs[static_cast<std::size_t>(nPictures) % vecPictureMs.size()];
            }
            if (nNow >= nNextTick) {
                fixture.page.OnTimer(kNoiseTimer);
                vecDrawn.push_back(LayerHash(fixture.pVideo->GetOverlay()));
                nNextTick += vecTickMs[vecDrawn.size() % vecTickMs.size()];
                if (vecDrawn.size() == kTicks)
                    loop.quit();
            }
        });
        const int nPaintsBefore = painted.m_nPaints;
        clock.start();
        poll.start();
        loop.exec();
        poll.stop();
        const int nPaints = painted.m_nPaints - nPaintsBefore;
        QTest::qWait(300); // the last frame waits for a picture at most a little while

        int nShown = 0;
        for (const size_t nLayer : vecDrawn)
            nShown += painted.m_setShown.contains(nLayer) ? 1 : 0;
        qInfo("%d ticks drawn, %d noise frames shown; %d paints for %d pictures", int(vecDrawn.size()), nShown,
              nPaints, nPictures);
        QCOMPARE(int(vecDrawn.size()), kTicks);
        QCOMPARE(nShown, kTicks);
        // Each paint is a picture's; a loaded machine may let a few noise frames wait too long.
        if (bFramesCarryTheNoise)
            QVERIFY2(nPaints <= nPictures + kTicks / 10, qPrintable(QString::number(nPaints)));
    }

    // The full-layer form, kept beside the window: the previous frame XOR-ed over the whole layer unless
    // the window was repainted or drawn anew (then the layer is clear), then the new frame likewise.
    void theLayerIsThatOfWholeFramesXoredOverManyTicks()
    {
        NoisePage fixture;
        CPlayPage& page = fixture.page;
        platform::CVideoWindow& video = *fixture.pVideo;
        // Sizes at the edges of the marks' 64-pixel words, and one pixel.
        const std::array<QSize, 7> sizes{QSize(65, 40), QSize(64, 9), QSize(1, 1), QSize(127, 3),
                                         QSize(63, 70), QSize(352, 288), kVideoSize};
        QImage layer = Black(video.size());
        QImage previous;
        bool bRepainted = true;
        for (int i = 0; i < 90; ++i) {
            if (i % 11 == 10) {
                video.resize(sizes[static_cast<std::size_t>(i / 11) % sizes.size()]);
                layer = Black(video.size());
                bRepainted = true;
            } else if (i % 7 == 6) {
                page.GetSafeHwnd()->repaint();
                QCOMPARE(page.m_bRepainted, true);
                bRepainted = true;
            }
            if (i % 3 == 0)
                video.SetPicture(Gradient(video.size(), i));
            if (i % 13 == 5)
                page.m_nNoise = 0; // as a channel switch may leave it
            else if (i % 17 == 3)
                page.m_nNoise = 5000;

            const QImage frame = NoiseFrame(platform::GetRandomGenerator(), page.m_nNoise, video.size());
            if (!previous.isNull())
                layer = bRepainted ? Black(video.size()) : XorImages(layer, previous);
            layer = XorImages(layer, frame);
            page.OnTimer(kNoiseTimer);
            previous = frame;
            bRepainted = false;

            QVERIFY2(SameColours(page.m_pNoiseBitmap->GetImage(), frame), qPrintable(QString::number(i)));
            // What the window shows on one tick, its layer as read on the next: a reading of the layer
            // may change how the window keeps it, so the ticks after each look at both ways.
            if (i % 2 == 0) {
                const QImage expected = XorImages(video.GetPicture(), layer);
                QVERIFY2(QTest::qWaitFor([&] { return SameColours(fixture.Shown(), expected); }),
                         qPrintable(QString::number(i)));
            } else {
                QVERIFY2(SameColours(video.GetOverlay(), layer), qPrintable(QString::number(i)));
            }
        }
    }
};

ZF_TEST_MAIN(TestNoiseOverlay)
#include "tst_noiseoverlay.moc"
