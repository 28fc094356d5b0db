// What a sample costs the signal chart: one column into the strip and a paint of two copies,
// against a chart that redraws its whole history on every paint.
#include "pages/scan/FreqScanner.h"

#include "platform/win/Wnd.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {
constexpr int kChartId = 1004;

// A signal that wanders across all bands, so that bars have every shape.
CFreqSample SampleAt(int k)
{
    const double dCentre = (k * 37) % 160 - 80;
    return {dCentre - 30.0, dCentre + 30.0};
}

QSize SizeOf(const benchmark::State& state)
{
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
}

// The widget's own paint alone (no background, no children), into an image that is reused.
void Paint(QWidget* pWidget, QImage& target)
{
    pWidget->render(&target, QPoint(), QRegion(), {});
}

struct ChartDialog {
    explicit ChartDialog(QSize size)
        : pControl(new QLabel(&dialog))
    {
        pControl->setGeometry(QRect(QPoint(0, 0), size));
        platform::SetDlgCtrlID(pControl, kChartId);
        dialog.resize(size);
        dialog.show();
        dialogWnd.Attach(&dialog);
        chart.SubclassDlgItem(kChartId, &dialogWnd);
        chart.InitStrip();
        for (int k = 0; k < size.width(); ++k)
            chart.AddSample(SampleAt(k));
    }

    QWidget dialog;
    QLabel* pControl;
    platform::CWnd dialogWnd;
    CFreqScanner chart;
};

// The chart without a strip: it keeps its history and draws every column anew on each paint.
class CNaiveChart : public QWidget {
public:
    explicit CNaiveChart(QSize size)
        : m_history(static_cast<size_t>(size.width()))
    {
        resize(size);
        for (int k = 0; k < size.width(); ++k)
            AddSample(SampleAt(k));
    }

    void AddSample(const CFreqSample& sample)
    {
        m_history[static_cast<size_t>(m_nPos)] = sample;
        m_nPos = (m_nPos + 1) % width();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const int W = width();
        for (int x = 0; x < W; ++x)
            DrawColumn(painter, x, (m_nPos + x) % W);
    }

private:
    void DrawColumn(QPainter& painter, int x, int nIndex) const
    {
        const int H = height() / 2;
        const int A = (6 * H - 1) / 10;
        const int B = (2 * H - 1) / 10;
        const CFreqSample& sample = m_history[static_cast<size_t>(nIndex)];
        const int lo = std::max(static_cast<int>(H * sample.dLow * 0.01), -H);
        const int hi = std::min(static_cast<int>(H * sample.dHigh * 0.01), H);
        const int edges[] = {-H, -A, -B, B, A, H};
        const QColor colors[] = {Qt::red, Qt::green, QColor(192, 255, 192), Qt::green, Qt::red};
        for (int i = 0; i < 5; ++i) {
            const int p0 = std::max(lo, edges[i]);
            const int p1 = std::min(hi, edges[i + 1]);
            if (p0 < p1)
                painter.fillRect(x, H + p0, 1, p1 - p0, colors[i]);
        }
        if (nIndex % 20 == 10)
            painter.fillRect(x, H - 5, 1, 10, Qt::black);
    }

    std::vector<CFreqSample> m_history;
    int m_nPos = 0;
};

void BM_AddSample(benchmark::State& state)
{
    ChartDialog d(SizeOf(state));
    int k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(d.chart.AddSample(SampleAt(k++)));
    state.SetItemsProcessed(state.iterations());
}

void BM_AddSampleAndPaint(benchmark::State& state)
{
    ChartDialog d(SizeOf(state));
    QImage target(SizeOf(state), QImage::Format_RGB32);
    target.fill(Qt::magenta);
    Paint(d.pControl, target);
    const int W = d.chart.GetCapacity();
    if (target.pixel(W - 1, 0) != d.chart.GetStrip().pixel((d.chart.GetPos() + W - 1) % W, 0)) {
        state.SkipWithError("the paint did not go through the chart");
        return;
    }
    int k = 0;
    for (auto _ : state) {
        d.chart.AddSample(SampleAt(k++));
        Paint(d.pControl, target);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_NaiveAddSampleAndPaint(benchmark::State& state)
{
    CNaiveChart chart(SizeOf(state));
    QImage target(SizeOf(state), QImage::Format_RGB32);
    int k = 0;
    for (auto _ : state) {
        chart.AddSample(SampleAt(k++));
        Paint(&chart, target);
    }
    state.SetItemsProcessed(state.iterations());
}
} // namespace

// At one height, 13 times the width costs a sample no more: it does not grow with the history.
// Exactly 4096 columns put the rows 16 KiB apart, so a column's pixels share cache sets and cost more.
BENCHMARK(BM_AddSample)
    ->ArgNames({"W", "h"})
    ->Args({303, 158})
    ->Args({4000, 158})
    ->Args({4096, 158})
    ->Args({4096, 1024});
BENCHMARK(BM_AddSampleAndPaint)->ArgNames({"W", "h"})->Args({303, 158})->Args({4096, 1024});
BENCHMARK(BM_NaiveAddSampleAndPaint)->ArgNames({"W", "h"})->Args({303, 158})->Args({4096, 1024});

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
