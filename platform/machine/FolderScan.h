#pragma once
// The media search's walk: a folder and its sub-folders depth first, in the
// order the file system lists them, handing every video file to a sink.
//
// It enters only folders on the file systems it was allowed (that of the root
// and those added), never the root's proc, sys, dev and run, never a folder of
// the skip list, and never a folder (device and inode) already entered by this
// scan, so link cycles and bind mounts end. A folder that cannot be opened, or
// whose path would not fit PATH_MAX, is skipped once. A folder is examined before
// it is opened, so that neither an automount point nor another file system is
// ever opened or mounted by the walk. At most one descriptor is
// open at a time: a folder is read in full, closed, then its entries are
// examined; the explicit stack keeps deep trees off the thread's stack.
#include "platform/machine/FolderScanSink.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace platform {

class CFolderScan {
public:
    CFolderScan(const std::string& strRoot, const std::vector<std::string>& skipFolders, IFolderScanSink& sink);

    // Folders on the file system of strFolder may be entered as well.
    void AllowFileSystemOf(const std::string& strFolder);
    // Searches the folder (whether or not it is in the skip list) and its sub-folders.
    void ScanFolder(const std::string& strFolder);

    // The four video patterns, tested in this order on the whole path.
    static bool IsVideoPath(const std::string& strPath);
    // Whether the scan would open a folder that statx described so: a folder that is not an
    // automount point yet to be mounted, on a file system the scan enters, not entered before.
    bool MayOpenFolder(const struct statx& examined) const;

private:
    struct FolderId {
        dev_t dev;
        ino_t ino;
        bool operator==(const FolderId&) const = default;
    };
    struct FolderIdHash {
        size_t operator()(const FolderId& id) const noexcept;
    };
    // One folder of the current path: its entries (type byte, name, NUL), read in full.
    struct Level {
        std::string strEntries;
        size_t nNext = 0;
        size_t nPathLength = 0;
    };

    bool IsSkipped(const std::string& strFolder) const;
    bool MayEnter(dev_t dev) const;
    // Examines, opens, checks and reads the folder at m_strPath into m_levels[nDepth].
    bool Enter(size_t nDepth);
    // The entry at strPath before it is opened; false when it cannot be described.
    static bool ExamineFolder(const std::string& strPath, struct statx& examined);
    static FolderId IdOf(const struct statx& examined);
    // The type of the entry at m_strPath: DT_DIR or DT_REG once links are followed, else other.
    static unsigned char Resolve(unsigned char nType, const std::string& strPath);
    static bool IsNonEmptyRegularFile(const std::string& strPath);

    const std::vector<std::string>& m_skipFolders;
    IFolderScanSink& m_sink;
    std::vector<dev_t> m_fileSystems;
    std::unordered_set<FolderId, FolderIdHash> m_entered;
    std::vector<Level> m_levels;
    std::vector<char> m_listing; // what the file system returns for one read of a folder
    std::string m_strPath; // the entry in hand; one buffer for the whole walk
};

} // namespace platform
