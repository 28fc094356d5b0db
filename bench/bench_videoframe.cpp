// What one decoded frame costs on its way into the video window, thread by thread: on the player's
// thread the hand-over to the relay (as the sink calls it), on the relay's thread the scaling
// straight to the window's size, on the user-interface thread the picture into the window, combined
// with the layer and painted. The CPU column is the thread's own CPU time. Run it on the window system the program uses (under X:
// QT_QPA_PLATFORM=xcb, the default when DISPLAY is set); without a display it runs offscreen.
#include "platform/player/FrameRelay.h"
#include "platform/player/FrameScaler.h"
#include "platform/player/VideoWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <memory>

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
