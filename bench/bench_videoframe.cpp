// What one decoded frame costs on its way into the video window, thread by thread: on the
// presenter's thread the hand-over to the relay, on the relay's thread the scaling
// straight to the window's size, on the user-interface thread the picture into the window, combined
// with the layer and painted. The CPU column is the thread's own CPU time. Run it on the window
// system the program uses (under X: QT_QPA_PLATFORM=xcb, the default when DISPLAY is set); without a
// display it runs offscreen.
//
// Two tables show why the scaler is set up as it is. BM_ScalerFlags: the scaler's cost by its
// algorithm, with the picture it gives in dB against a careful Lanczos scaling: psnr of a zone plate
// (rings from coarse to far finer than the window can show, so that a method that aliases or blurs
// loses), psnr_tiles of sharp-edged tiles and thin lines. BM_ScalerWidth: the program's scaler by
// window width, every width from 200 to 1000 pixels, for a width where the scaler takes a slow path
// stands out from its neighbours.
#include "platform/player/AvPointers.h"
#include "platform/player/FrameRelay.h"
#include "platform/player/FrameScaler.h"
#include "platform/player/VideoWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <cmath>
#include <memory>
#include <vector>

extern "C" {
#include <libswscale/swscale.h>
}

namespace {

QSize FrameSize(const benchmark::State& state)
{
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
}

QSize WindowSize(const benchmark::State& state)
{
    return {static_cast<int>(state.range(2)), static_cast<int>(state.range(3))};
}

// A frame in planar YUV 4:2:0, as most decoders give it.
platform::FramePtr NewFrame(QSize size)
{
    platform::FramePtr pFrame(av_frame_alloc());
    pFrame->format = AV_PIX_FMT_YUV420P;
    pFrame->width = size.width();
    pFrame->height = size.height();
    av_frame_get_buffer(pFrame.get(), 0);
    return pFrame;
}

// Mid grey with some detail.
platform::FramePtr DecodedFrame(QSize size)
{
    platform::FramePtr pFrame = NewFrame(size);
    for (int plane = 0; plane < 3; ++plane) {
        const int nBytes = pFrame->linesize[plane] * (plane == 0 ? size.height() : (size.height() + 1) / 2);
        for (int i = 0; i < nBytes; ++i)
            pFrame->data[plane][i] = static_cast<uchar>(96 + (i * 7) % 64);
    }
    return pFrame;
}

// A zone plate in luma, with colour that changes across the frame.
platform::FramePtr ZonePlate(QSize size)
{
    platform::FramePtr pFrame = NewFrame(size);
    const double dScale = M_PI / (2.0 * size.width());
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            pFrame->data[0][qsizetype(y) * pFrame->linesize[0] + x] =
                static_cast<uchar>(126 + 90 * std::cos(dScale * (double(x) * x + double(y) * y)));
    for (int y = 0; y < size.height() / 2; ++y)
        for (int x = 0; x < size.width() / 2; ++x) {
            pFrame->data[1][qsizetype(y) * pFrame->linesize[1] + x] = static_cast<uchar>(64 + 128 * x / size.width());
            pFrame->data[2][qsizetype(y) * pFrame->linesize[2] + x] = static_cast<uchar>(64 + 128 * y / size.height());
        }
    return pFrame;
}

// Sharp edges as in titles and graphics: tiles of unrelated colour, crossed by thin lines.
platform::FramePtr Tiles(QSize size)
{
    platform::FramePtr pFrame = NewFrame(size);
    const auto tile = [](int x, int y, int nSalt) {
        return static_cast<uchar>(((x / 37) * 97 + (y / 23) * 61 + nSalt) % 200 + 28);
    };
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            pFrame->data[0][qsizetype(y) * pFrame->linesize[0] + x] = x % 29 == 0 || y % 31 == 0 ? 235 : tile(x, y, 0);
    for (int y = 0; y < size.height() / 2; ++y)
        for (int x = 0; x < size.width() / 2; ++x) {
            pFrame->data[1][qsizetype(y) * pFrame->linesize[1] + x] = tile(2 * x, 2 * y, 50);
            pFrame->data[2][qsizetype(y) * pFrame->linesize[2] + x] = tile(2 * x, 2 * y, 120);
        }
    return pFrame;
}

// The scaler itself, without the program around it, for a planar 4:2:0 frame and a picture size.
class RawScaler {
public:
    RawScaler(const AVFrame& frame, QSize size, int nFlags)
        : m_frame(frame)
        , m_pContext(sws_getContext(frame.width, frame.height, AV_PIX_FMT_YUV420P, size.width(), size.height(),
                                    AV_PIX_FMT_BGRA, nFlags, nullptr, nullptr, nullptr))
    {
    }
    ~RawScaler() { sws_freeContext(m_pContext); }
    RawScaler(const RawScaler&) = delete;
    RawScaler& operator=(const RawScaler&) = delete;

    int Scale(QImage& picture)
    {
        uint8_t* pTarget = picture.bits();
        const int nTargetLine = int(picture.bytesPerLine());
        return sws_scale(m_pContext, m_frame.data, m_frame.linesize, 0, m_frame.height, &pTarget, &nTargetLine);
    }

private:
    const AVFrame& m_frame;
    SwsContext* m_pContext;
};

QImage Scaled(const AVFrame& frame, QSize size, int nFlags)
{
    QImage picture(size, QImage::Format_RGB32);
    RawScaler(frame, size, nFlags).Scale(picture);
    return picture;
}

double Psnr(const QImage& picture, const QImage& reference)
{
    double dSquares = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb a = picture.pixel(x, y);
            const QRgb b = reference.pixel(x, y);
            for (const int d : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)})
                dSquares += double(d) * d;
        }
    const double dMean = dSquares / (3.0 * picture.width() * picture.height());
    return 10.0 * std::log10(255.0 * 255.0 / std::max(dMean, 1e-9));
}

constexpr int kReference = SWS_LANCZOS | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT | SWS_FULL_CHR_H_INP;
const int kFlags[] = {SWS_POINT, SWS_FAST_BILINEAR, SWS_BILINEAR, SWS_AREA, SWS_BICUBIC};
const char* const kFlagNames[] = {"point", "fast_bilinear", "bilinear", "area", "bicubic"};

// The scaler alone by method: the frame's size, the window's (360x293, the page's default).
void BM_ScalerFlags(benchmark::State& state)
{
    const int nFlags = kFlags[state.range(0)];
    const QSize window(360, 293);
    const QSize size(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    const platform::FramePtr pFrame = ZonePlate(size);
    state.SetLabel(kFlagNames[state.range(0)]);
    state.counters["psnr"] = Psnr(Scaled(*pFrame, window, nFlags), Scaled(*pFrame, window, kReference));
    const platform::FramePtr pTiles = Tiles(size);
    state.counters["psnr_tiles"] = Psnr(Scaled(*pTiles, window, nFlags), Scaled(*pTiles, window, kReference));
    QImage picture = platform::CFrameScaler::NewPicture(window);
    RawScaler scaler(*pFrame, window, nFlags);
    for (auto _ : state)
        benchmark::DoNotOptimize(scaler.Scale(picture));
}

// The program's scaler by window width, the height in the page's proportions.
void BM_ScalerWidth(benchmark::State& state)
{
    const platform::FramePtr pFrame = DecodedFrame(FrameSize(state));
    const int nWidth = static_cast<int>(state.range(2));
    QImage picture = platform::CFrameScaler::NewPicture({nWidth, nWidth * 293 / 360});
    platform::CFrameScaler scaler;
    for (auto _ : state)
        benchmark::DoNotOptimize(scaler.Scale(*pFrame, picture, true));
}

// On the presenter's thread: a frame handed over. The relay's thread scales it meanwhile.
void BM_PlayerThread(benchmark::State& state)
{
    platform::CVideoWindow window(nullptr);
    window.resize(WindowSize(state));
    auto pRelay = platform::CFrameRelay::Create(&window, true);
    pRelay->SetSize(window.size());
    const platform::FramePtr pFrame = DecodedFrame(FrameSize(state));
    for (auto _ : state) {
        pRelay->Deliver(platform::FramePtr(av_frame_clone(pFrame.get())), 0);
        // The window takes the picture and gives the one before back, as it does while a clip plays.
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    pRelay->StopAndWait();
}

// On the relay's thread: a frame scaled into a picture of the window's size.
void BM_RelayThread(benchmark::State& state)
{
    const platform::FramePtr pFrame = DecodedFrame(FrameSize(state));
    QImage picture = platform::CFrameScaler::NewPicture(WindowSize(state));
    platform::CFrameScaler scaler;
    for (auto _ : state)
        benchmark::DoNotOptimize(scaler.Scale(*pFrame, picture, true));
}

// On the user-interface thread: a scaled picture into the shown window, painted and flushed.
void BM_UserInterfaceThread(benchmark::State& state)
{
    platform::CVideoWindow window(nullptr);
    window.resize(WindowSize(state));
    window.show();
    QImage picture(window.size(), QImage::Format_RGB32);
    platform::CFrameScaler scaler;
    scaler.Scale(*DecodedFrame(FrameSize(state)), picture, true);
    for (auto _ : state) {
        picture = window.SetPicture(picture);
        window.repaint();
    }
}

} // namespace

BENCHMARK(BM_PlayerThread)
    ->ArgNames({"fw", "fh", "ww", "wh"})
    ->Args({360, 293, 360, 293})
    ->Args({1920, 1080, 360, 293})
    ->Args({1920, 1080, 1920, 1080})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RelayThread)
    ->ArgNames({"fw", "fh", "ww", "wh"})
    ->Args({360, 293, 360, 293})
    ->Args({1920, 1080, 360, 293})
    ->Args({1920, 1080, 1920, 1080})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UserInterfaceThread)
    ->ArgNames({"fw", "fh", "ww", "wh"})
    ->Args({360, 293, 360, 293})
    ->Args({1920, 1080, 360, 293})
    ->Args({1920, 1080, 1920, 1080})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_ScalerFlags)
    ->ArgNames({"flag", "fw", "fh"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {3840}, {2160}})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1920}, {1080}})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {352}, {288}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScalerWidth)
    ->ArgNames({"fw", "fh", "ww"})
    ->ArgsProduct({{1920}, {1080}, benchmark::CreateDenseRange(200, 1000, 1)})
    ->MinTime(0.05)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
