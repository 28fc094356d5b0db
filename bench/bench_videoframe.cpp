// What one decoded frame costs on its way into the video window, thread by thread: on the player's
// thread the hand-over to the relay (as the sink calls it), on the relay's thread the scaling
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
#include "platform/player/FrameRelay.h"
#include "platform/player/FrameScaler.h"
#include "platform/player/VideoWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QVideoFrame>
#include <QVideoFrameFormat>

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

// A frame as the decoder hands it over: planar YUV 4:2:0, mid grey with some detail.
QVideoFrame DecodedFrame(QSize size)
{
    QVideoFrame frame(QVideoFrameFormat(size, QVideoFrameFormat::Format_YUV420P));
    frame.map(QVideoFrame::WriteOnly);
    for (int plane = 0; plane < frame.planeCount(); ++plane) {
        const int nBytes = frame.mappedBytes(plane);
        for (int i = 0; i < nBytes; ++i)
            frame.bits(plane)[i] = static_cast<uchar>(96 + (i * 7) % 64);
    }
    frame.unmap();
    return frame;
}

// A zone plate in luma, with colour that changes across the frame.
QVideoFrame ZonePlate(QSize size)
{
    QVideoFrame frame(QVideoFrameFormat(size, QVideoFrameFormat::Format_YUV420P));
    frame.map(QVideoFrame::WriteOnly);
    const double dScale = M_PI / (2.0 * size.width());
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            frame.bits(0)[qsizetype(y) * frame.bytesPerLine(0) + x] =
                static_cast<uchar>(126 + 90 * std::cos(dScale * (double(x) * x + double(y) * y)));
    for (int y = 0; y < size.height() / 2; ++y)
        for (int x = 0; x < size.width() / 2; ++x) {
            frame.bits(1)[qsizetype(y) * frame.bytesPerLine(1) + x] = static_cast<uchar>(64 + 128 * x / size.width());
            frame.bits(2)[qsizetype(y) * frame.bytesPerLine(2) + x] = static_cast<uchar>(64 + 128 * y / size.height());
        }
    frame.unmap();
    return frame;
}

// Sharp edges as in titles and graphics: tiles of unrelated colour, crossed by thin lines.
QVideoFrame Tiles(QSize size)
{
    QVideoFrame frame(QVideoFrameFormat(size, QVideoFrameFormat::Format_YUV420P));
    frame.map(QVideoFrame::WriteOnly);
    const auto tile = [](int x, int y, int nSalt) {
        return static_cast<uchar>(((x / 37) * 97 + (y / 23) * 61 + nSalt) % 200 + 28);
    };
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            frame.bits(0)[qsizetype(y) * frame.bytesPerLine(0) + x] = x % 29 == 0 || y % 31 == 0 ? 235 : tile(x, y, 0);
    for (int y = 0; y < size.height() / 2; ++y)
        for (int x = 0; x < size.width() / 2; ++x) {
            frame.bits(1)[qsizetype(y) * frame.bytesPerLine(1) + x] = tile(2 * x, 2 * y, 50);
            frame.bits(2)[qsizetype(y) * frame.bytesPerLine(2) + x] = tile(2 * x, 2 * y, 120);
        }
    frame.unmap();
    return frame;
}

// The scaler itself, without the program around it, for a planar 4:2:0 frame and a picture size.
class RawScaler {
public:
    RawScaler(const QVideoFrame& frame, QSize size, int nFlags)
        : m_frame(frame)
        , m_pContext(sws_getContext(frame.width(), frame.height(), AV_PIX_FMT_YUV420P, size.width(), size.height(),
                                    AV_PIX_FMT_BGRA, nFlags, nullptr, nullptr, nullptr))
    {
        m_frame.map(QVideoFrame::ReadOnly);
    }
    ~RawScaler()
    {
        sws_freeContext(m_pContext);
        m_frame.unmap();
    }
    RawScaler(const RawScaler&) = delete;
    RawScaler& operator=(const RawScaler&) = delete;

    int Scale(QImage& picture)
    {
        const uint8_t* planes[] = {m_frame.bits(0), m_frame.bits(1), m_frame.bits(2), nullptr};
        const int lines[] = {m_frame.bytesPerLine(0), m_frame.bytesPerLine(1), m_frame.bytesPerLine(2), 0};
        uint8_t* pTarget = picture.bits();
        const int nTargetLine = int(picture.bytesPerLine());
        return sws_scale(m_pContext, planes, lines, 0, m_frame.height(), &pTarget, &nTargetLine);
    }

private:
    QVideoFrame m_frame;
    SwsContext* m_pContext;
};

QImage Scaled(const QVideoFrame& frame, QSize size, int nFlags)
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
    const QVideoFrame frame = ZonePlate({static_cast<int>(state.range(1)), static_cast<int>(state.range(2))});
    state.SetLabel(kFlagNames[state.range(0)]);
    state.counters["psnr"] = Psnr(Scaled(frame, window, nFlags), Scaled(frame, window, kReference));
    const QVideoFrame tiles = Tiles(frame.size());
    state.counters["psnr_tiles"] = Psnr(Scaled(tiles, window, nFlags), Scaled(tiles, window, kReference));
    QImage picture = platform::CFrameScaler::NewPicture(window);
    RawScaler scaler(frame, window, nFlags);
    for (auto _ : state)
        benchmark::DoNotOptimize(scaler.Scale(picture));
}

// The program's scaler by window width, the height in the page's proportions.
void BM_ScalerWidth(benchmark::State& state)
{
    const QVideoFrame frame = DecodedFrame(FrameSize(state));
    const int nWidth = static_cast<int>(state.range(2));
    QImage picture = platform::CFrameScaler::NewPicture({nWidth, nWidth * 293 / 360});
    platform::CFrameScaler scaler;
    for (auto _ : state)
        benchmark::DoNotOptimize(scaler.Scale(frame, picture, true));
}

// On Qt's decoder thread: a frame handed over by the sink. The relay's thread scales it meanwhile.
void BM_PlayerThread(benchmark::State& state)
{
    platform::CVideoWindow window(nullptr);
    window.resize(WindowSize(state));
    auto pRelay = platform::CFrameRelay::Create(&window, true);
    pRelay->SetSize(window.size());
    const QVideoFrame frame = DecodedFrame(FrameSize(state));
    for (auto _ : state) {
        pRelay->Deliver(frame);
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
    const QVideoFrame frame = DecodedFrame(FrameSize(state));
    QImage picture = platform::CFrameScaler::NewPicture(WindowSize(state));
    platform::CFrameScaler scaler;
    for (auto _ : state)
        benchmark::DoNotOptimize(scaler.Scale(frame, picture, true));
}

// On the user-interface thread: a scaled picture into the shown window, painted and flushed.
void BM_UserInterfaceThread(benchmark::State& state)
{
    platform::CVideoWindow window(nullptr);
    window.resize(WindowSize(state));
    window.show();
    QImage picture(window.size(), QImage::Format_RGB32);
    platform::CFrameScaler scaler;
    scaler.Scale(DecodedFrame(FrameSize(state)), picture, true);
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
