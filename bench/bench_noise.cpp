// What one noise tick costs: the play page's tick at the player's template size
// with the most dots (5000 + 5000), and with fewer (a tick's cost follows its
// dots), against a naive form that draws every dot
// with a QPainter on the window's surface, and against the floor: one frame
// filled and XOR-ed onto the video window once, with no dots at all.
// Aims: a tick within 2 % of its 50 ms period (1 ms), 10x the naive form, 3x the floor.
// On a shared machine compare medians of interleaved runs:
//   bench_noise --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
#include "pages/play/PlayPage.h"

#include "platform/base/RandomGenerator.h"
#include "platform/player/VideoWindow.h"
#include "platform/win/DC.h"
#include "res/Resources.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <vector>

namespace {
constexpr platform::UINT_PTR kNoiseTimer = 1;
constexpr int kMaxNoise = 5000;
const QSize kVideoSize(360, 293);

// A video frame with something in every pixel, as the window shows under the noise.
QImage VideoFrame()
{
    QImage image(kVideoSize, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x + y) & 0xFF));
    return image;
}

// The page's window with the player's real video window attached, its timer id set and never firing.
struct NoisePage {
    NoisePage()
    {
        page.CreatePage(&parent);
        pVideo = new platform::CVideoWindow(page.GetSafeHwnd());
        pVideo->resize(kVideoSize);
        parent.show();
        pVideo->show();
        page.m_wndPlayer.Attach(pVideo);
        page.m_nNoiseTimer = page.SetTimer(kNoiseTimer, 3600 * 1000);
    }
    QWidget parent;
    CPlayPage page;
    platform::CVideoWindow* pVideo = nullptr;
};

void BM_NoiseTick(benchmark::State& state)
{
    NoisePage fixture;
    for (auto _ : state) {
        fixture.page.m_nNoise = static_cast<int>(state.range(0));
        fixture.page.OnTimer(kNoiseTimer);
        // The window is painted between ticks, as the event loop does it; the paint is not the tick's.
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// Every dot a QPainter of its own, XOR-ed straight onto the window's surface: the previous
// frame's dots once more to take them away, then the new ones.
void BM_NaiveNoiseTick(benchmark::State& state)
{
    QImage surface = VideoFrame();
    std::vector<QPoint> previous;
    std::vector<QPoint> dots;
    for (auto _ : state) {
        dots.clear();
        for (int i = 0; i < 2 * kMaxNoise; ++i) {
            const int x = platform::rand() % kVideoSize.width();
            const int y = platform::rand() % kVideoSize.height();
            dots.emplace_back(x, y);
        }
        const auto drawDot = [&surface](const QPoint& pt, int nIndex) {
            QPainter painter(&surface);
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            painter.setPen(nIndex < kMaxNoise ? QColor(16, 16, 16) : QColor(255, 255, 255));
            painter.drawPoint(pt);
        };
        for (std::size_t i = 0; i < previous.size(); ++i)
            drawDot(previous[i], static_cast<int>(i));
        for (std::size_t i = 0; i < dots.size(); ++i)
            drawDot(dots[i], static_cast<int>(i));
        std::swap(previous, dots);
        benchmark::DoNotOptimize(surface.constBits());
    }
}

// The least a tick can do: a new frame, filled black, and one XOR copy of it onto the window.
void BM_FloorFillAndOneCopy(benchmark::State& state)
{
    NoisePage fixture;
    platform::CDC* pDC = fixture.page.m_wndPlayer.GetDC();
    for (auto _ : state) {
        platform::CDC dcMem;
        dcMem.CreateCompatibleDC(pDC);
        platform::CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(pDC, kVideoSize.width(), kVideoSize.height());
        platform::CBitmap* pOld = dcMem.SelectObject(&bitmap);
        dcMem.BitBlt(0, 0, kVideoSize.width(), kVideoSize.height(), nullptr, 0, 0, platform::BLACKNESS);
        pDC->BitBlt(0, 0, kVideoSize.width(), kVideoSize.height(), &dcMem, 0, 0, platform::SRCINVERT);
        dcMem.SelectObject(pOld);
    }
    fixture.page.m_wndPlayer.ReleaseDC(pDC);
}

} // namespace

BENCHMARK(BM_NoiseTick)->Arg(kMaxNoise)->Arg(2500)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NaiveNoiseTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorFillAndOneCopy)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    res::RegisterResources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
