// The media search's folder scan over generated trees of about 200,000 entries, one where 1 name
// in 100 is a video and one where 5 are, against GNU find and fd (on one thread) with the same
// rules on the same tree, and against the floor: the least work a walk of the tree does, with and
// without each video's checks (bench/mediasearch_floor.cpp). It shows what each lists, the wall
// time of each as a whole process (in turns, medians, all in the C locale), the ratios, and the
// scan's entries per second and resident memory.
// The scan's process is mediasearch_list ROOT; its list is held against
//   mediasearch_floor --checks ROOT
//   find ROOT -xdev \( -iname '*.mpg' -o -iname '*.mpeg' -o -iname '*.wmv' -o -iname '*.avi' \)
//     -type f -size +0c
//   fdfind -j1 -u -i --one-file-system --type f --size +1b '\.(mpg|mpeg|wmv|avi)$' ROOT
// and against the search in this process: the scan page's own visitor, with the program's skip list.
#include "bench/MediaTree.h"

#include "pages/scan/MediaSearchVisitor.h"
#include "platform/machine/FolderScan.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

constexpr std::array<int, 2> kDensities{1, 5}; // videos in 100 names
constexpr int kRounds = 21;

class CountingOwner : public CMediaSearchVisitor::IOwner {
public:
    bool KeepSearching() override { return true; }
    void OnVideo(const std::string& strPath) override
    {
        ++m_nFiles;
        if (m_pPaths)
            m_pPaths->push_back(strPath);
    }

    long m_nFiles = 0;
    std::vector<std::string>* m_pPaths = nullptr;
};

long Scan(const std::string& strRoot, std::vector<std::string>* pPaths = nullptr)
{
    static const std::vector<std::string> lstSkipFolders = [] {
        std::vector<std::string> lstFolders;
        CMediaSearchVisitor::AppendSystemFolders(lstFolders);
        return lstFolders;
    }();
    CountingOwner owner;
    owner.m_pPaths = pPaths;
    CMediaSearchVisitor visitor(lstSkipFolders, owner);
    platform::CFolderScan scan(strRoot, visitor);
    scan.ScanFolder(strRoot);
    return owner.m_nFiles;
}

// The contenders as commands, each printing its list to standard output (the floor without the
// checks lists nothing).
struct Contender {
    const char* pszName;
    bool bLists;
    std::vector<std::string> (*command)(const std::string& strRoot);
};

const std::array<Contender, 5> kContenders{{
    {"floor", false,
     [](const std::string& strRoot) { return std::vector<std::string>{ZF_MEDIASEARCH_FLOOR, strRoot}; }},
    {"floor+checks", true,
     [](const std::string& strRoot) { return std::vector<std::string>{ZF_MEDIASEARCH_FLOOR, "--checks", strRoot}; }},
    {"scan", true, [](const std::string& strRoot) { return std::vector<std::string>{ZF_MEDIASEARCH_LIST, strRoot}; }},
    {"find", true,
     [](const std::string& strRoot) {
         return std::vector<std::string>{"find", strRoot, "-xdev", "(", "-iname", "*.mpg", "-o", "-iname", "*.mpeg",
                                         "-o", "-iname", "*.wmv", "-o", "-iname", "*.avi", ")", "-type", "f",
                                         "-size", "+0c"};
     }},
    {"fd -j1", true,
     [](const std::string& strRoot) {
         return std::vector<std::string>{"fdfind", "-j1", "-u", "-i", "--one-file-system", "--type", "f", "--size",
                                         "+1b", "\\.(mpg|mpeg|wmv|avi)$", strRoot};
     }},
}};
constexpr size_t kFloor = 0;
constexpr size_t kFloorWithChecks = 1;
constexpr size_t kScan = 2;
constexpr size_t kFind = 3;
constexpr size_t kFd = 4;

// The environment for the contenders: the C locale, in which find matches names fastest.
std::vector<char*> Environment()
{
    static std::string strLocale = "LC_ALL=C";
    std::vector<char*> environment;
    for (char** ppEntry = environ; *ppEntry; ++ppEntry) {
        if (std::strncmp(*ppEntry, "LC_ALL=", 7) != 0)
            environment.push_back(*ppEntry);
    }
    environment.push_back(strLocale.data());
    environment.push_back(nullptr);
    return environment;
}

// Runs the command with its output to the file descriptor fdOut, and its messages to fdErr
// unless that is negative; the wall time in seconds, or a negative number when it cannot be started
// or fails.
double Run(const std::vector<std::string>& command, int fdOut, int fdErr = -1)
{
    std::vector<char*> argv;
    for (const std::string& strArgument : command)
        argv.push_back(const_cast<char*>(strArgument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fdOut, STDOUT_FILENO);
    if (fdErr >= 0)
        posix_spawn_file_actions_adddup2(&actions, fdErr, STDERR_FILENO);
    static const std::vector<char*> environment = Environment();
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const bool bStarted = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environment.data()) == 0;
    int nStatus = 0;
    const bool bDone = bStarted && ::waitpid(pid, &nStatus, 0) == pid;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    posix_spawn_file_actions_destroy(&actions);
    return bDone && WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0 ? elapsed.count() : -1.0;
}

// What the command lists, sorted.
std::vector<std::string> Listed(const std::vector<std::string>& command)
{
    std::FILE* pFile = std::tmpfile();
    std::vector<std::string> paths;
    if (!pFile || Run(command, ::fileno(pFile)) < 0) {
        paths.push_back("(failed)");
    } else {
        std::rewind(pFile);
        std::string strLine;
        for (int c = 0; (c = std::fgetc(pFile)) != EOF;) {
            if (c != '\n') {
                strLine += static_cast<char>(c);
                continue;
            }
            paths.push_back(std::move(strLine));
            strLine.clear();
        }
    }
    if (pFile)
        std::fclose(pFile);
    std::sort(paths.begin(), paths.end());
    return paths;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

MediaTree& Tree(int nVideos)
{
    static std::map<int, MediaTree> trees;
    return trees.try_emplace(nVideos, 10, nVideos).first->second;
}

// Checks that all that list list the same files, then times them in turns. False when a list
// differs or a run fails.
bool Compare(int nVideos)
{
    const std::string strRoot = Tree(nVideos).Root();
    std::printf("tree: %ld entries, %d in 100 names videos, in %s\n", Tree(nVideos).Entries(), nVideos,
                strRoot.c_str());
    std::vector<std::string> scanned;
    Scan(strRoot, &scanned);
    std::sort(scanned.begin(), scanned.end());
    bool bSame = true;
    for (const Contender& contender : kContenders) {
        if (!contender.bLists)
            continue;
        std::fflush(stdout); // before the scan's own line on its memory
        const std::vector<std::string> listed = Listed(contender.command(strRoot));
        bSame = bSame && listed == scanned;
        std::printf("  files listed by %-12s %zu, %s\n", contender.pszName, listed.size(),
                    listed == scanned ? "the same as the search in this process" : "DIFFERENT");
    }
    const int fdNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    std::array<std::vector<double>, kContenders.size()> times;
    for (int nRound = 0; nRound <= kRounds; ++nRound) {
        for (size_t i = 0; i < kContenders.size(); ++i) {
            const double dSeconds = Run(kContenders[i].command(strRoot), fdNull, fdNull);
            bSame = bSame && dSeconds >= 0.0;
            if (nRound > 0) // the first round only fills the caches
                times[i].push_back(dSeconds);
        }
    }
    ::close(fdNull);
    std::array<double, kContenders.size()> medians {};
    std::transform(times.begin(), times.end(), medians.begin(), Median);
    std::printf("  whole processes, medians of %d rounds in turns:", kRounds);
    for (size_t i = 0; i < kContenders.size(); ++i)
        std::printf("%s %s %.1f ms", i == 0 ? "" : ",", kContenders[i].pszName, medians[i] * 1e3);
    std::printf("\n  scan %.2fx the floor with the checks (%.2fx the floor), %.2fx as fast as find; scan's wall "
                "time %.2fx that of fd -j1\n",
                medians[kScan] / medians[kFloorWithChecks], medians[kScan] / medians[kFloor],
                medians[kFind] / medians[kScan], medians[kScan] / medians[kFd]);
    return bSame;
}

void BM_FolderScan(benchmark::State& state)
{
    const MediaTree& tree = Tree(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Scan(tree.Root()));
    state.counters["entries/s"] =
        benchmark::Counter(static_cast<double>(tree.Entries()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FolderScan)->ArgName("videos_in_100")->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bool bSame = true;
    for (const int nVideos : kDensities)
        bSame = Compare(nVideos) && bSame;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return bSame ? 0 : 1;
}
