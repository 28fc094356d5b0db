// The media search's folder scan as a program of its own, for bench_mediasearch to time beside find
// and fd: it walks ROOT alone (no climb, no cap of 32) and prints every file the scan accepts, one
// per line. It links only the walk and the scan page's rule for names, none of the program's other
// libraries, so its start costs what a small tool's does: the search itself runs in the program,
// which has long started.
//
//   mediasearch_list ROOT
#include "bench/SearchRule.h"

#include "platform/machine/FolderScan.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

class PrintingSink : public platform::IFolderVisitor {
public:
    Action Visit(const std::string& strPath, Kind kind) override { return VideosOnly(strPath, kind); }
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

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ROOT\n", argv[0]);
        return 2;
    }
    const long nStart = StatusKiB("VmRSS:");
    PrintingSink sink;
    platform::CFolderScan scan(argv[1], sink);
    scan.ScanFolder(argv[1]);
    std::fflush(stdout);
    std::fprintf(stderr, "resident memory: %ld KiB at start, %ld KiB at most, %ld KiB beyond the start\n", nStart,
                 StatusKiB("VmHWM:"), StatusKiB("VmHWM:") - nStart);
    return 0;
}
