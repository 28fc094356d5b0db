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
// Kernel and runtime trees: their files are not the user's, and reading some of them blocks.
constexpr std::array<const char*, 4> kSystemFolders{"proc", "sys", "dev", "run"};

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
    if (!Enter(0))
        return;
    size_t nDepth = 0;
    for (;;) {
        Level* pLevel = &m_levels[nDepth];
        if (pLevel->nNext >= pLevel->strEntries.size()) {
            if (nDepth == 0)
                return;
            --nDepth;
            continue;
        }
        const unsigned char nType = static_cast<unsigned char>(pLevel->strEntries[pLevel->nNext]);
        const char* pszName = pLevel->strEntries.data() + pLevel->nNext + 1;
        const std::string_view strName(pszName);
        pLevel->nNext += strName.size() + 2;
        m_strPath.resize(pLevel->nPathLength);
        AppendName(m_strPath, strName);
        // Too long a path is passed by unseen; the visitor still gets its turn to stop the walk.
        const IFolderVisitor::Kind kind
            = m_strPath.size() >= PATH_MAX ? IFolderVisitor::Kind::Other : Resolve(nType, m_strPath);
        const IFolderVisitor::Action action = m_visitor.Visit(m_strPath, kind);
        if (action == IFolderVisitor::Action::Stop)
            return;
        if (action == IFolderVisitor::Action::Prune)
            continue;
        if (kind == IFolderVisitor::Kind::Folder) {
            if (Enter(nDepth + 1))
                ++nDepth;
        } else if (kind == IFolderVisitor::Kind::File && IsNonEmptyRegularFile(m_strPath)) {
            m_visitor.OnFile(m_strPath);
        }
    }
}

bool CFolderScan::MayEnter(dev_t dev) const
{
    return std::find(m_fileSystems.begin(), m_fileSystems.end(), dev) != m_fileSystems.end();
}

bool CFolderScan::Enter(size_t nDepth)
{
    struct statx examined {};
    if (!ExamineFolder(m_strPath, examined) || !MayOpenFolder(examined))
        return false;
    const int fd = ::open(m_strPath.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Only the folder that was examined is read, whatever has taken its place since.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || FolderId{st.st_dev, st.st_ino} != IdOf(examined)
        || !m_entered.insert(IdOf(examined)).second) {
        ::close(fd);
        return false;
    }
    if (m_levels.size() <= nDepth)
        m_levels.resize(nDepth + 1);
    Level& level = m_levels[nDepth];
    level.strEntries.clear();
    level.nNext = 0;
    level.nPathLength = m_strPath.size();
    // The raw listing into one reused buffer: no allocation and no extra checks per folder.
    ssize_t nRead = 0;
    while ((nRead = ::getdents64(fd, m_listing.data(), m_listing.size())) > 0) {
        for (ssize_t nOffset = 0; nOffset < nRead;) {
            const auto* pEntry = reinterpret_cast<const dirent64*>(m_listing.data() + nOffset);
            nOffset += pEntry->d_reclen;
            const std::string_view strName(pEntry->d_name);
            if (strName == "." || strName == "..")
                continue;
            level.strEntries += static_cast<char>(pEntry->d_type);
            level.strEntries += strName;
            level.strEntries += '\0';
        }
    }
    ::close(fd);
    return true;
}

// The entry, and for a link the folder it leads to, described without mounting anything there and
// from what is cached for a network file system, so that neither a mount that is yet to be made
// nor a server that does not answer holds the walk.
bool CFolderScan::ExamineFolder(const std::string& strPath, struct statx& examined)
{
    constexpr int kFlags = AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC;
    constexpr unsigned kWanted = STATX_TYPE | STATX_INO;
    if (::statx(AT_FDCWD, strPath.c_str(), kFlags | AT_SYMLINK_NOFOLLOW, kWanted, &examined) != 0)
        return false;
    return !S_ISLNK(examined.stx_mode) || ::statx(AT_FDCWD, strPath.c_str(), kFlags, kWanted, &examined) == 0;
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

IFolderVisitor::Kind CFolderScan::Resolve(unsigned char nType, const std::string& strPath)
{
    if (nType == DT_DIR)
        return IFolderVisitor::Kind::Folder;
    if (nType == DT_REG)
        return IFolderVisitor::Kind::File;
    if (nType != DT_LNK && nType != DT_UNKNOWN)
        return IFolderVisitor::Kind::Other;
    // Links count as what they point to.
    struct stat st {};
    if (::stat(strPath.c_str(), &st) != 0)
        return IFolderVisitor::Kind::Other;
    if (S_ISDIR(st.st_mode))
        return IFolderVisitor::Kind::Folder;
    return S_ISREG(st.st_mode) ? IFolderVisitor::Kind::File : IFolderVisitor::Kind::Other;
}

// Nothing is opened: the mode says whether it is a regular file and how long, and the access
// check asks the kernel, with this thread's effective rights (so capabilities count, as for an
// open) and the file's access list, whether an open for reading would be allowed. A FIFO or a
// device is therefore never waited on, and no other process sees an open it did not expect.
bool CFolderScan::IsNonEmptyRegularFile(const std::string& strPath)
{
    struct stat st {};
    return ::stat(strPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0
        && ::faccessat(AT_FDCWD, strPath.c_str(), R_OK, AT_EACCESS) == 0;
}

} // namespace platform
