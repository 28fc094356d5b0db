#pragma once
// A walk of a folder and its sub-folders depth first, in the order the file
// system lists them; a visitor decides which entries count.
//
// It enters only folders on the file systems it was allowed (that of the root
// and those added), never the root's proc, sys, dev and run, never a folder the
// visitor prunes, and never a folder (device and inode) already entered by this
// scan, so link cycles and bind mounts end. A folder that cannot be opened, or
// whose path would not fit PATH_MAX, is skipped once. A folder is examined before
// it is opened, so that neither an automount point nor another file system is
// ever opened or mounted by the walk. At most one descriptor is
// open at a time: a folder is read in full, closed, then its entries are
// examined; the explicit stack keeps deep trees off the thread's stack.
#include "platform/machine/FolderVisitor.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace platform {

class CFolderScan {
public:
    CFolderScan(const std::string& strRoot, IFolderVisitor& visitor);

    // Folders on the file system of strFolder may be entered as well.
    void AllowFileSystemOf(const std::string& strFolder);
    // Walks the folder (the visitor is not asked about it) and its sub-folders.
    void ScanFolder(const std::string& strFolder);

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

    bool MayEnter(dev_t dev) const;
    // Examines, opens, checks and reads the folder at m_strPath into m_levels[nDepth].
    bool Enter(size_t nDepth);
    // The entry at strPath before it is opened; false when it cannot be described.
    static bool ExamineFolder(const std::string& strPath, struct statx& examined);
    static FolderId IdOf(const struct statx& examined);
    // The kind of the entry at strPath once links are followed; a stat only for links and untyped entries.
    static IFolderVisitor::Kind Resolve(unsigned char nType, const std::string& strPath);
    static bool IsNonEmptyRegularFile(const std::string& strPath);

    IFolderVisitor& m_visitor;
    std::vector<dev_t> m_fileSystems;
    std::unordered_set<FolderId, FolderIdHash> m_entered;
    std::vector<Level> m_levels;
    std::vector<char> m_listing; // what the file system returns for one read of a folder
    std::string m_strPath; // the entry in hand; one buffer for the whole walk
};

} // namespace platform
