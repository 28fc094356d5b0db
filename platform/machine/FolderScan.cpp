#include "platform/machine/FolderScan.h"

#include <algorithm>
#include <array>
#include <climits>
#include <functional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr size_t kListingBuffer = 32768;
// Folders of the current path whose descriptors the walk keeps: enough for the depth of most trees,
// few enough that a tree thousands of folders deep runs no process out of descriptors.
constexpr size_t kHeldFolders = 16;
// Kernel and runtime trees: their files are not the user's, and reading some of them blocks.
constexpr std::array<const char*, 4> kSystemFolders{"proc", "sys", "dev", "run"};

bool IsDots(const char* pszName)
{
    return pszName[0] == '.' && (pszName[1] == '\0' || (pszName[1] == '.' && pszName[2] == '\0'));
}

// Appends a separator unless the folder ends in one, then the name.
void AppendName(std::string& strPath, std::string_view strName)
{
    if (strPath.empty() || strPath.back() != '/')
        strPath += '/';
    strPath += strName;
}

} // namespace

size_t CFolderScan::FolderIdHash::operator()(const FolderId& id) const noexcept
{
    return std::hash<unsigned long long>()(static_cast<unsigned long long>(id.ino) * 0x9E3779B97F4A7C15ull
                                           ^ static_cast<unsigned long long>(id.dev));
}

CFolderScan::CFolderScan(const std::string& strRoot, IFolderVisitor& visitor)
    : m_visitor(visitor)
    , m_listing(kListingBuffer)
{
    AllowFileSystemOf(strRoot);
    // Marked as entered before the walk starts, so no path (a link, a bind mount) leads into them.
    for (const char* pszName : kSystemFolders) {
        std::string strPath = strRoot;
        AppendName(strPath, pszName);
        struct stat st {};
        if (::stat(strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            m_entered.insert({st.st_dev, st.st_ino});
    }
}

void CFolderScan::AllowFileSystemOf(const std::string& strFolder)
{
    struct stat st {};
    if (::stat(strFolder.c_str(), &st) == 0 && !MayEnter(st.st_dev))
        m_fileSystems.push_back(st.st_dev);
}

void CFolderScan::ScanFolder(const std::string& strFolder)
{
    if (strFolder.size() >= PATH_MAX)
        return;
    m_strPath = strFolder;
    if (Enter(AT_FDCWD, m_strPath.c_str(), 0))
        Walk();
    for (Level& level : m_levels)
        Close(level);
}

void CFolderScan::Walk()
{
    size_t nDepth = 0;
    for (;;) {
        Level& level = m_levels[nDepth];
        if (level.nNext >= level.strEntries.size()) {
            Close(level);
            if (nDepth == 0)
                return;
            --nDepth;
            continue;
        }
        const auto* pEntry = reinterpret_cast<const dirent64*>(level.strEntries.data() + level.nNext);
        level.nNext += pEntry->d_reclen;
        if (IsDots(pEntry->d_name))
            continue;
        const std::string_view strName(pEntry->d_name);
        m_strPath.resize(level.nPathLength);
        m_strPath += strName;
        const char* pszName = m_strPath.c_str() + m_strPath.size() - strName.size();
        // Too long a path is passed by unseen; the visitor still gets its turn to stop the walk.
        const IFolderVisitor::Kind kind
            = m_strPath.size() >= PATH_MAX ? IFolderVisitor::Kind::Other : Resolve(level, pEntry->d_type, pszName);
        const IFolderVisitor::Action action = m_visitor.Visit(m_strPath, kind);
        if (action == IFolderVisitor::Action::Stop)
            return;
        if (action == IFolderVisitor::Action::Prune)
            continue;
        if (kind == IFolderVisitor::Kind::Folder) {
            const int fd = Descriptor(level);
            if (fd >= 0 && Enter(fd, pszName, nDepth + 1))
                ++nDepth;
        } else if (kind == IFolderVisitor::Kind::File && IsNonEmptyRegularFile(level, pszName)) {
            m_visitor.OnFile(m_strPath);
        }
    }
}

bool CFolderScan::MayEnter(dev_t dev) const
{
    return std::find(m_fileSystems.begin(), m_fileSystems.end(), dev) != m_fileSystems.end();
}

bool CFolderScan::Enter(int fdAt, const char* pszName, size_t nDepth)
{
    struct statx examined {};
    if (!ExamineFolder(fdAt, pszName, examined) || !MayOpenFolder(examined))
        return false;
    const int fd = ::openat(fdAt, pszName, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (m_levels.size() <= nDepth)
        m_levels.resize(nDepth + 1);
    Level& level = m_levels[nDepth];
    const FolderId id = IdOf(examined);
    // Only the folder that was examined is walked, whatever has taken its place since. Its own entry
    // "." says which folder was read; where it says nothing or numbers the folder otherwise (some
    // file systems do), the descriptor is asked.
    const ino_t nListed = ReadEntries(fd, level);
    if ((nListed != id.ino && !IsFolder(fd, id)) || !m_entered.insert(id).second) {
        ::close(fd);
        return false;
    }
    if (m_strPath.back() != '/')
        m_strPath += '/';
    level.nNext = 0;
    level.nPathLength = m_strPath.size();
    level.id = id;
    level.fd = fd;
    if (nDepth >= kHeldFolders)
        Close(m_levels[nDepth - kHeldFolders]);
    return true;
}

ino_t CFolderScan::ReadEntries(int fd, Level& level)
{
    // The raw listing, as the file system returns it: nothing is done for each entry here but the
    // search for the folder's own.
    level.strEntries.clear();
    ssize_t nRead = 0;
    while ((nRead = ::getdents64(fd, m_listing.data(), m_listing.size())) > 0)
        level.strEntries.append(m_listing.data(), static_cast<size_t>(nRead));
    for (size_t nOffset = 0; nOffset < level.strEntries.size();) {
        const auto* pEntry = reinterpret_cast<const dirent64*>(level.strEntries.data() + nOffset);
        if (pEntry->d_name[0] == '.' && pEntry->d_name[1] == '\0')
            return pEntry->d_ino;
        nOffset += pEntry->d_reclen;
    }
    return 0;
}

int CFolderScan::Descriptor(Level& level)
{
    if (level.fd >= 0)
        return level.fd;
    // The folder as it was examined the first time: what is at its path now, examined again.
    const std::string strFolder = m_strPath.substr(0, level.nPathLength);
    struct statx examined {};
    if (ExamineFolder(AT_FDCWD, strFolder.c_str(), examined) && IdOf(examined) == level.id) {
        level.fd = ::open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
        if (level.fd >= 0 && !IsFolder(level.fd, level.id))
            Close(level);
    }
    if (level.fd < 0)
        level.nNext = level.strEntries.size();
    return level.fd;
}

void CFolderScan::Close(Level& level)
{
    if (level.fd >= 0)
        ::close(level.fd);
    level.fd = -1;
}

// The entry, and for a link the folder it leads to, described without mounting anything there and
// from what is cached for a network file system, so that neither a mount that is yet to be made
// nor a server that does not answer holds the walk.
bool CFolderScan::ExamineFolder(int fdAt, const char* pszName, struct statx& examined)
{
    constexpr int kFlags = AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC;
    constexpr unsigned kWanted = STATX_TYPE | STATX_INO;
    if (::statx(fdAt, pszName, kFlags | AT_SYMLINK_NOFOLLOW, kWanted, &examined) != 0)
        return false;
    return !S_ISLNK(examined.stx_mode) || ::statx(fdAt, pszName, kFlags, kWanted, &examined) == 0;
}

bool CFolderScan::MayOpenFolder(const struct statx& examined) const
{
    // An automount point that is not mounted yet: opening it would mount it.
    if ((examined.stx_attributes & STATX_ATTR_AUTOMOUNT) != 0)
        return false;
    const FolderId id = IdOf(examined);
    return S_ISDIR(examined.stx_mode) && MayEnter(id.dev) && !m_entered.contains(id);
}

CFolderScan::FolderId CFolderScan::IdOf(const struct statx& examined)
{
    return {makedev(examined.stx_dev_major, examined.stx_dev_minor), examined.stx_ino};
}

bool CFolderScan::IsFolder(int fd, const FolderId& id)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && FolderId{st.st_dev, st.st_ino} == id;
}

IFolderVisitor::Kind CFolderScan::Resolve(Level& level, unsigned char nType, const char* pszName)
{
    switch (nType) {
    case DT_DIR:
        return IFolderVisitor::Kind::Folder;
    case DT_REG:
        return IFolderVisitor::Kind::File;
    case DT_LNK:
    case DT_UNKNOWN:
        return Follow(level, pszName);
    default:
        return IFolderVisitor::Kind::Other;
    }
}

// Links count as what they point to.
IFolderVisitor::Kind CFolderScan::Follow(Level& level, const char* pszName)
{
    struct stat st {};
    if (::fstatat(Descriptor(level), pszName, &st, 0) != 0)
        return IFolderVisitor::Kind::Other;
    if (S_ISDIR(st.st_mode))
        return IFolderVisitor::Kind::Folder;
    return S_ISREG(st.st_mode) ? IFolderVisitor::Kind::File : IFolderVisitor::Kind::Other;
}

// Nothing is opened: the mode says whether it is a regular file and how long, and the access
// check asks the kernel, with this thread's effective rights (so capabilities count, as for an
// open) and the file's access list, whether an open for reading would be allowed. A FIFO or a
// device is therefore never waited on, and no other process sees an open it did not expect.
bool CFolderScan::IsNonEmptyRegularFile(Level& level, const char* pszName)
{
    const int fd = Descriptor(level);
    struct stat st {};
    return ::fstatat(fd, pszName, &st, 0) == 0 && S_ISREG(st.st_mode) && st.st_size > 0
        && ::faccessat(fd, pszName, R_OK, AT_EACCESS) == 0;
}

} // namespace platform
