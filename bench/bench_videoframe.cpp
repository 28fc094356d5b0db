// What one decoded video frame costs the user-interface thread on its way from the sink into the
// video window (the overlay and the paint; the decoder's thread converts and fits it before), against
// the bare copy of an image of the frame's size; and what the decoder's thread pays for its part.
#include "platform/player/VideoWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <cstring>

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

// On the user-interface thread: a frame, converted and fitted already, into the window and painted.
void BM_FrameIntoVideoWindow(benchmark::State& state)
{
    platform::CVideoWindow window(true, nullptr);
    window.resize(WindowSize(state));
    const QImage image = platform::CVideoWindow::ConvertFrame(DecodedFrame(FrameSize(state)));
    const QImage picture = platform::CVideoWindow::FitFrame(image, window.size(), true);
    QImage target(window.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        window.SetFrame(image, picture);
        window.render(&target, QPoint(), QRegion(), {});
        benchmark::DoNotOptimize(target.constBits());
    }
}

// On the decoder's thread: the conversion of a new frame and its fitting to the window.
void BM_ConvertAndFitFrame(benchmark::State& state)
{
    for (auto _ : state) {
        // A frame keeps its converted image; each pass needs a new one, as the decoder sends.
        state.PauseTiming();
        const QVideoFrame frame = DecodedFrame(FrameSize(state));
        state.ResumeTiming();
        const QImage picture
            = platform::CVideoWindow::FitFrame(platform::CVideoWindow::ConvertFrame(frame), WindowSize(state), true);
        benchmark::DoNotOptimize(picture.constBits());
    }
}

void BM_BareImageCopy(benchmark::State& state)
{
    QImage source(FrameSize(state), QImage::Format_RGB32);
    source.fill(Qt::gray);
    QImage target(source.size(), source.format());
    for (auto _ : state) {
        std::memcpy(target.bits(), source.constBits(), static_cast<size_t>(source.sizeInBytes()));
        benchmark::DoNotOptimize(target.constBits());
    }
}

} // namespace

BENCHMARK(BM_FrameIntoVideoWindow)
    ->ArgNames({"fw", "fh", "ww", "wh"})
    ->Args({360, 293, 360, 293})
    ->Args({1920, 1080, 360, 293})
    ->Args({1920, 1080, 1920, 1080})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConvertAndFitFrame)
    ->ArgNames({"fw", "fh", "ww", "wh"})
    ->Args({360, 293, 360, 293})
    ->Args({1920, 1080, 360, 293})
    ->Args({1920, 1080, 1920, 1080})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareImageCopy)
    ->ArgNames({"fw", "fh"})
    ->Args({360, 293})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
