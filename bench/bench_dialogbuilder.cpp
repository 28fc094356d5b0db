// What a page pays for its controls: the layout of a template in the dialog's font (at the sheet's
// start, for every page), and a control looked up by id, as handlers do on every call, against a
// search through every descendant of the page.
#include "platform/win/DialogBuilder.h"
#include "platform/win/ResourceRegistry.h"
#include "platform/win/Wnd.h"
#include "res/Resources.h"
#include "res/resource.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

namespace {

const platform::DialogTemplate& Template(int nID)
{
    return *platform::CResourceRegistry::Instance().FindDialog(nID);
}

void BM_DialogSize(benchmark::State& state)
{
    const platform::CDialogBuilder builder(QApplication::font());
    const platform::DialogTemplate& dlg = Template(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(builder.DialogSize(dlg));
}

// The feedback page has the most controls; its last field is found last.
struct FeedbackPage {
    FeedbackPage()
    {
        platform::CDialogBuilder(dialog.font()).Build(Template(res::IDD_FEEDBACK), &dialog);
        wnd.Attach(&dialog);
    }
    QWidget dialog;
    platform::CWnd wnd;
};

void BM_GetDlgItem(benchmark::State& state)
{
    const FeedbackPage page;
    for (auto _ : state)
        benchmark::DoNotOptimize(page.wnd.GetDlgItem(res::IDC_QUALITY)->GetSafeHwnd());
}

void BM_SearchAllDescendants(benchmark::State& state)
{
    const FeedbackPage page;
    for (auto _ : state) {
        QWidget* pFound = nullptr;
        for (QWidget* pChild : page.dialog.findChildren<QWidget*>()) {
            if (platform::GetDlgCtrlID(pChild) == res::IDC_QUALITY) {
                pFound = pChild;
                break;
            }
        }
        benchmark::DoNotOptimize(pFound);
    }
}

} // namespace

BENCHMARK(BM_DialogSize)
    ->ArgName("template")
    ->Arg(res::IDD_SETTINGS)
    ->Arg(res::IDD_SCAN)
    ->Arg(res::IDD_PLAY)
    ->Arg(res::IDD_FEEDBACK);
BENCHMARK(BM_GetDlgItem);
BENCHMARK(BM_SearchAllDescendants);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    res::RegisterResources();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
