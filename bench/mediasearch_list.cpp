// The media search as a program of its own, for bench_mediasearch to time beside find and fd and
// for the tests to hold against the search in the program: it walks ROOT alone (no climb) with the
// scan page's own visitor (its rule of names, its skip list, its UTF-8 rule) but no cap of 32, and
// prints every file the search takes, one per line. The skip list is the program's (the Windows
// folder and program files) and the folders named after ROOT, written as the walk meets them
// (ROOT/...). It links only the walk and the visitor, none of Qt, so its start costs what a small
// tool's does: the search itself runs in the program, which has long started.
//
//   mediasearch_list ROOT [SKIPPED...]
#include "pages/scan/MediaSearchVisitor.h"
#include "platform/machine/FolderScan.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

class PrintingOwner : public CMediaSearchVisitor::IOwner {
public:
    bool KeepSearching() override { return true; }
    void OnVideo(const std::string& strPath) override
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

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s ROOT [SKIPPED...]\n", argv[0]);
        return 2;
    }
    const long nStart = StatusKiB("VmRSS:");
    std::vector<std::string> lstSkipFolders;
    CMediaSearchVisitor::AppendSystemFolders(lstSkipFolders);
    lstSkipFolders.insert(lstSkipFolders.end(), argv + 2, argv + argc);
    PrintingOwner owner;
    CMediaSearchVisitor visitor(lstSkipFolders, owner);
    platform::CFolderScan scan(argv[1], visitor);
    scan.ScanFolder(argv[1]);
    std::fflush(stdout);
    std::fprintf(stderr, "resident memory: %ld KiB at start, %ld KiB at most, %ld KiB beyond the start\n", nStart,
                 StatusKiB("VmHWM:"), StatusKiB("VmHWM:") - nStart);
    return 0;
}
