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
// ever opened or mounted by the walk. A folder is read in full before its entries
// are examined; its entries are examined relative to its descriptor, which the
// walk keeps only for the deepest few folders of the current path (a folder
// further up is opened again, if it is still the same, when the walk returns to
// it), and the explicit stack keeps deep trees off the thread's stack.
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
    // One folder of the current path: its listing (the file system's records), read in full, the
    // length of its path with the separator, and its descriptor while it is one of the deepest
    // folders of the path (else -1).
    struct Level {
        std::string strEntries;
        size_t nNext = 0;
        size_t nPathLength = 0;
        FolderId id {};
        int fd = -1;
    };

    void Walk();
    bool MayEnter(dev_t dev) const;
    // Examines, opens, checks and reads the folder pszName (relative to fdAt, m_strPath in full)
    // into m_levels[nDepth].
    bool Enter(int fdAt, const char* pszName, size_t nDepth);
    // The folder's entries into level; the inode its own entry "." names, or 0 if it lists none.
    ino_t ReadEntries(int fd, Level& level);
    // The level's descriptor, opened again if it was let go; -1, and the rest of its entries
    // passed by, when the folder at its path is no longer the one that was read.
    int Descriptor(Level& level);
    static void Close(Level& level);
    // The entry (relative to fdAt) before it is opened; false when it cannot be described.
    static bool ExamineFolder(int fdAt, const char* pszName, struct statx& examined);
    static FolderId IdOf(const struct statx& examined);
    static bool IsFolder(int fd, const FolderId& id);
    // The kind of the entry once links are followed; a stat only for links and untyped entries.
    IFolderVisitor::Kind Resolve(Level& level, unsigned char nType, const char* pszName);
    IFolderVisitor::Kind Follow(Level& level, const char* pszName);
    bool IsNonEmptyRegularFile(Level& level, const char* pszName);

    IFolderVisitor& m_visitor;
    std::vector<dev_t> m_fileSystems;
    std::unordered_set<FolderId, FolderIdHash> m_entered;
    std::vector<Level> m_levels;
    std::vector<char> m_listing; // what the file system returns for one read of a folder
    std::string m_strPath; // the entry in hand; one buffer for the whole walk
};

} // namespace platform
