// The scan page's 10 ms sample timer: its intervals (median, 99th percentile) while the media
// search walks a large tree beside it, against the same timer with nothing beside it.
#include "bench/MediaTree.h"

#include "pages/scan/FreqScanner.h"
#include "pages/scan/MediaSearchVisitor.h"
#include "platform/machine/FolderScan.h"
#include "platform/machine/WorkerThread.h"
#include "platform/win/Wnd.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

namespace {

constexpr int kChartId = 1004;
constexpr int kIntervals = 500; // five seconds of ticks

// The page's share of a tick: one sample into the chart and a repaint, every 10 ms.
class TickWindow : public platform::CWnd {
public:
    // The control needs its id before SubclassDlgItem, which finds it by that id, and the dialog
    // must be attached to this window first, because the lookup goes through this. The label
    // belongs to m_dialog as its Qt parent, so m_dialog has to be declared ahead of m_pControl.
    TickWindow()
        : m_pControl(new QLabel(&m_dialog))
    {
        m_pControl->setGeometry(7, 7, 303, 158);
        platform::SetDlgCtrlID(m_pControl, kChartId);
        m_dialog.resize(320, 180);
        m_dialog.show();
        Attach(&m_dialog);
        m_chart.SubclassDlgItem(kChartId, this);
        m_chart.InitStrip();
    }

    // Blocks in a nested event loop until OnTimer has gathered kIntervals values. Clearing m_last
    // makes the first tick of a run a mere starting point, so the gap since an earlier run is not
    // counted; 500 intervals therefore take 501 ticks.
    std::vector<double> Run()
    {
        m_intervals.clear();
        m_last = {};
        SetTimer(42, 10);
        m_loop.exec();
        KillTimer(42);
        return m_intervals;
    }

protected:
    void OnTimer(platform::UINT_PTR) override
    {
        const auto now = std::chrono::steady_clock::now();
        if (m_last != std::chrono::steady_clock::time_point{})
            m_intervals.push_back(std::chrono::duration<double, std::milli>(now - m_last).count());
        m_last = now;
        // The centre runs from -40 to 39 and starts again after 80 intervals, so the sample moves
        // from {-70, -10} up to {9, 69} and the chart has something new to draw at each tick.
        const double dCentre = static_cast<double>(m_intervals.size() % 80) - 40.0;
        m_chart.AddSample({dCentre - 30.0, dCentre + 30.0});
        m_chart.Invalidate();
        if (m_intervals.size() >= kIntervals)
            m_loop.quit();
    }

private:
    QWidget m_dialog;
    QLabel* m_pControl;
    CFreqScanner m_chart;
    QEventLoop m_loop;
    std::vector<double> m_intervals;
    std::chrono::steady_clock::time_point m_last;
};

// The search's walk, over and over until stopped, as the page's worker runs it.
class Search : private CMediaSearchVisitor::IOwner {
public:
    explicit Search(const std::string& strRoot)
        : m_strRoot(strRoot)
        , m_pThread(platform::AfxBeginThread(&Search::ThreadProc, this))
    {
        // The skip list has to be complete before the worker is resumed, because every walk hands
        // it to its visitor.
        CMediaSearchVisitor::AppendSystemFolders(m_lstSkipFolders);
        m_pThread->ResumeThread();
    }
    // Stop comes before the members are destroyed, since the worker uses the root, the skip list
    // and the counter through the pointer it was given.
    ~Search() { m_pThread->Stop(); }
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    long Walks() const { return m_nWalks; }

private:
    static unsigned ThreadProc(void* pParam)
    {
        auto* pSearch = static_cast<Search*>(pParam);
        while (pSearch->m_pThread->WaitWhilePaused()) {
            CMediaSearchVisitor visitor(pSearch->m_lstSkipFolders, *pSearch);
            platform::CFolderScan scan(pSearch->m_strRoot, visitor);
            scan.ScanFolder(pSearch->m_strRoot);
            ++pSearch->m_nWalks;
        }
        return 0;
    }
    // The same call decides between walks and within one, so a stop also ends a walk that is under
    // way.
    bool KeepSearching() override { return m_pThread->WaitWhilePaused(); }
    void OnVideo(const std::string&) override {}

    std::string m_strRoot;
    std::vector<std::string> m_lstSkipFolders;
    // Raised on the worker's thread and read by the benchmark while the search is still running,
    // hence atomic.
    std::atomic<long> m_nWalks = 0;
    std::unique_ptr<platform::CWorkerThread> m_pThread;
};

double Percentile(std::vector<double> values, double dFraction)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(dFraction * static_cast<double>(values.size() - 1))];
}

void Report(benchmark::State& state, const std::vector<double>& intervals)
{
    state.counters["median_ms"] = Percentile(intervals, 0.5);
    state.counters["p99_ms"] = Percentile(intervals, 0.99);
    state.counters["max_ms"] = Percentile(intervals, 1.0);
}

void BM_TickIdle(benchmark::State& state)
{
    TickWindow window;
    std::vector<double> intervals;
    for (auto _ : state)
        intervals = window.Run();
    Report(state, intervals);
}
// One iteration is already a whole run of 500 intervals, so the library must not repeat it to find
// a count. The thread mostly waits for the timer, which is why real time is used.
BENCHMARK(BM_TickIdle)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TickWithSearch(benchmark::State& state)
{
    // Static, so that repetitions of the benchmark share one tree instead of building it again.
    static MediaTree tree(10);
    TickWindow window;
    std::vector<double> intervals;
    Search search(tree.Root());
    for (auto _ : state)
        intervals = window.Run();
    // Read before the search is destroyed, so the walk then in progress is not included.
    state.counters["walks"] = static_cast<double>(search.Walks());
    Report(state, intervals);
}
BENCHMARK(BM_TickWithSearch)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
