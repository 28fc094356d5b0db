// The media search's folder scan over a generated tree of about 200,000 entries, against GNU find
// with the same rules on the same tree: what each lists, entries per second, the ratio, and the
// scan's resident memory.
//
//   bench_mediasearch --list ROOT   walks ROOT alone (no climb, no cap of 32) and prints every
//                                   file the scan accepts, one per line, to hold against
//                                   find ROOT -xdev \( -iname '*.mpg' -o -iname '*.mpeg'
//                                     -o -iname '*.wmv' -o -iname '*.avi' \) -type f -size +0c
#include "bench/MediaTree.h"

#include "platform/machine/FolderScan.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const kFindExpression = "\\( -iname '*.mpg' -o -iname '*.mpeg' -o -iname '*.wmv' -o -iname '*.avi' \\) "
                                    "-type f -size +0c";

class CountingSink : public platform::IFolderScanSink {
public:
    bool KeepScanning() override { return true; }
    void OnFile(const std::string& strPath) override
    {
        ++m_nFiles;
        if (m_pPaths)
            m_pPaths->push_back(strPath);
    }

    long m_nFiles = 0;
    std::vector<std::string>* m_pPaths = nullptr;
};

class PrintingSink : public platform::IFolderScanSink {
public:
    bool KeepScanning() override { return true; }
    void OnFile(const std::string& strPath) override
    {
        std::fwrite(strPath.data(), 1, strPath.size(), stdout);
        std::fputc('\n', stdout);
    }
};

long StatusKiB(const char* pszField)
{
    std::ifstream status("/proc/self/status");
    std::string strLine;
    while (std::getline(status, strLine)) {
        if (strLine.rfind(pszField, 0) == 0)
            return std::atol(strLine.c_str() + std::strlen(pszField));
    }
    return -1;
}

long Scan(const std::string& strRoot, std::vector<std::string>* pPaths = nullptr)
{
    const std::vector<std::string> noSkips;
    CountingSink sink;
    sink.m_pPaths = pPaths;
    platform::CFolderScan scan(strRoot, noSkips, sink);
    scan.ScanFolder(strRoot);
    return sink.m_nFiles;
}

long Find(const std::string& strRoot, std::vector<std::string>* pPaths = nullptr)
{
    const std::string strCommand = "find '" + strRoot + "' -xdev " + kFindExpression;
    FILE* pPipe = ::popen(strCommand.c_str(), "r");
    if (!pPipe)
        return -1;
    long nFiles = 0;
    std::string strLine;
    char buffer[65536];
    size_t nRead = 0;
    while ((nRead = std::fread(buffer, 1, sizeof buffer, pPipe)) > 0) {
        for (size_t i = 0; i < nRead; ++i) {
            if (buffer[i] != '\n') {
                if (pPaths)
                    strLine += buffer[i];
                continue;
            }
            ++nFiles;
            if (pPaths)
                pPaths->push_back(std::move(strLine));
            strLine.clear();
        }
    }
    ::pclose(pPipe);
    return nFiles;
}

MediaTree& Tree()
{
    static MediaTree tree(10);
    return tree;
}

double g_dScanSeconds = 0.0;
double g_dFindSeconds = 0.0;

template <typename Walk>
void Measure(benchmark::State& state, Walk walk, double& dBest)
{
    const std::string strRoot = Tree().Root();
    dBest = 1e9;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(walk(strRoot, nullptr));
        dBest = std::min(dBest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["entries/s"] =
        benchmark::Counter(static_cast<double>(Tree().Entries()), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_FolderScan(benchmark::State& state)
{
    Measure(state, Scan, g_dScanSeconds);
}
BENCHMARK(BM_FolderScan)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FindXdev(benchmark::State& state)
{
    Measure(state, Find, g_dFindSeconds);
}
BENCHMARK(BM_FindXdev)->Unit(benchmark::kMillisecond)->UseRealTime();

int ListMode(const char* pszRoot)
{
    const long nStart = StatusKiB("VmRSS:");
    const std::vector<std::string> noSkips;
    PrintingSink sink;
    platform::CFolderScan scan(pszRoot, noSkips, sink);
    scan.ScanFolder(pszRoot);
    std::fflush(stdout);
    std::fprintf(stderr, "resident memory: %ld KiB at start, %ld KiB at most, %ld KiB beyond the start\n", nStart,
                 StatusKiB("VmHWM:"), StatusKiB("VmHWM:") - nStart);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--list") == 0)
        return ListMode(argv[2]);
    benchmark::Initialize(&argc, argv);
    std::printf("tree: %ld entries in %s\n", Tree().Entries(), Tree().Root().c_str());
    std::vector<std::string> scanned;
    std::vector<std::string> found;
    Scan(Tree().Root(), &scanned);
    Find(Tree().Root(), &found);
    std::sort(scanned.begin(), scanned.end());
    std::sort(found.begin(), found.end());
    std::printf("files listed: scan %zu, find %zu, %s\n", scanned.size(), found.size(),
                scanned == found ? "the same" : "DIFFERENT");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_dScanSeconds > 0.0 && g_dFindSeconds > 0.0)
        std::printf("best of each: scan %.1f ms, find %.1f ms, scan %.2fx as fast as find\n", g_dScanSeconds * 1e3,
                    g_dFindSeconds * 1e3, g_dFindSeconds / g_dScanSeconds);
    return scanned == found ? 0 : 1;
}
