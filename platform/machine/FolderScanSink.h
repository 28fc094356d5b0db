#pragma once
// What a folder scan reports to, and asks, its owner.
#include <string>

namespace platform {

class IFolderScanSink {
public:
    // Asked before every entry; false ends the scan. The scan holds no descriptor and no lock of
    // its own here, so a worker may wait in it for as long as it is paused.
    virtual bool KeepScanning() = 0;
    // A non-empty regular file whose full path is valid UTF-8 and matches a video pattern.
    virtual void OnFile(const std::string& strPath) = 0;

protected:
    ~IFolderScanSink() = default;
};

} // namespace platform
