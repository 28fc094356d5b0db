#pragma once
// What a folder scan asks its owner about each entry, and what it hands back.
#include <string>

namespace platform {

class IFolderVisitor {
public:
    enum class Kind { Folder, File, Other };
    enum class Action { Continue, Prune, Stop };

    // Asked once for every entry, with its kind once links are followed. For a folder, Continue
    // enters it (where the scan's own rules allow) and Prune passes it by; for a file, Continue has
    // the scan probe it and hand it to OnFile, Prune passes it by. Stop ends the scan. The scan
    // holds no lock here and no descriptor but those of the deepest few folders of its path, so a
    // worker may wait in it while paused.
    virtual Action Visit(const std::string& strPath, Kind kind) = 0;
    // A file the visitor let through that is regular, non-empty and readable by this thread.
    virtual void OnFile(const std::string& strPath) = 0;

protected:
    ~IFolderVisitor() = default;
};

} // namespace platform
