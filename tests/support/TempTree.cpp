/*
 * Builds trees of files and folders for tests from short text lines, including sockets, device
 * nodes, access lists and chains deeper than a path may be long. Make splits a line into kind,
 * path and optional argument; MakeEntry creates the parents and picks the helper by the kind's
 * letter. The first failure stops the work, and what was made until then stays until the
 * destructor removes the tree. Apart from that, WithoutOverridingPermissions makes permission bits
 * count for a root process while the object lives.
 */
#include "tests/support/TempTree.h"

#include <QProcess>
#include <QtGlobal>

#include <linux/capability.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>

namespace {

bool MakeParents(const std::string& strPath)
{
    // Starts behind the leading slash and leaves out the last name: "/a/b/c" makes "/a" and
    // "/a/b".
    for (size_t n = strPath.find('/', 1); n != std::string::npos; n = strPath.find('/', n + 1)) {
        const std::string strParent = strPath.substr(0, n);
        if (::mkdir(strParent.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

bool MakeFile(const std::string& strPath, int nSize)
{
    const int fd = ::open(strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const std::string strContent(static_cast<size_t>(nSize), 'x');
    const bool bWritten = ::write(fd, strContent.data(), strContent.size()) == static_cast<ssize_t>(strContent.size());
    return ::close(fd) == 0 && bWritten;
}

bool MakeSocket(const std::string& strPath)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The terminating null must fit as well, since the copy below takes it along.
    if (strPath.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, strPath.c_str(), strPath.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool bBound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    // Closing the descriptor leaves the socket's file in place, and that file is all the tree
    // needs.
    if (fd >= 0)
        ::close(fd);
    return bBound;
}

// A file of another owner with an access list that gives the calling user bReadable's right,
// and the owner's group and everybody else the opposite.
bool MakeListedFile(const std::string& strPath, bool bReadable)
{
    constexpr uint16_t kRead = 4;
    constexpr uint32_t kAnyone = 0xFFFFFFFF;
    constexpr uid_t kOtherOwner = 65534;
    struct Entry {
        uint16_t nTag;
        uint16_t nPerm;
        uint32_t nId;
    };
    // Handed to the kernel byte for byte, so the layout must stay free of padding: 4 bytes of
    // version and five entries of 8 make 44.
    struct AccessList {
        uint32_t nVersion;
        Entry entries[5];
    };
    // For a readable file the calling user gets 4 and the others 0, otherwise the reverse. A
    // reader that looks at the plain mode bits alone thus comes to the wrong answer.
    const uint16_t nUser = bReadable ? kRead : 0;
    const uint16_t nOthers = bReadable ? 0 : kRead;
    // In the kernel's order: owner, named user, owning group, mask, others.
    const AccessList list{2,
                          {{0x01, 6, kAnyone},
                           {0x02, nUser, static_cast<uint32_t>(::geteuid())},
                           {0x04, nOthers, kAnyone},
                           {0x10, kRead, kAnyone},
                           {0x20, nOthers, kAnyone}}};
    // Giving a file away needs privileges, so this kind fails for an ordinary user.
    return MakeFile(strPath, 1) && ::chown(strPath.c_str(), kOtherOwner, kOtherOwner) == 0
        && ::setxattr(strPath.c_str(), "system.posix_acl_access", &list, sizeof list, 0) == 0;
}

bool MakeEntry(const QByteArray& kind, const std::string& strPath, const QByteArray& argument)
{
    if (!MakeParents(strPath))
        return false;
    // An existing folder is accepted, as an earlier line may have made it as a parent.
    if (kind == "d")
        return ::mkdir(strPath.c_str(), 0755) == 0 || errno == EEXIST;
    if (kind == "f")
        return MakeFile(strPath, argument.isEmpty() ? 1 : argument.toInt());
    // The argument becomes the link's target unchanged, so a relative one counts from the link's
    // own folder; without an argument the call fails.
    if (kind == "l")
        return ::symlink(argument.constData(), strPath.c_str()) == 0;
    if (kind == "p")
        return ::mkfifo(strPath.c_str(), 0644) == 0;
    if (kind == "s")
        return MakeSocket(strPath);
    if (kind == "c")
        return ::mknod(strPath.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    if (kind == "x")
        return ::mkdir(strPath.c_str(), 0) == 0;
    if (kind == "u")
        return MakeFile(strPath, 1) && ::chmod(strPath.c_str(), 0) == 0;
    if (kind == "a")
        return MakeListedFile(strPath, argument == "r");
    return false;
}

int CapSet(bool bDrop)
{
    __user_cap_header_struct header {_LINUX_CAPABILITY_VERSION_3, 0};
    // This version of the interface splits the sets into two 32-bit halves. Both capabilities used
    // here have numbers below 32 and so lie in data[0].
    __user_cap_data_struct data[2] {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return -1;
    constexpr unsigned kMask = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    // Only the effective set changes. The permitted one keeps both capabilities, without which
    // they could not be raised again.
    if (bDrop)
        data[0].effective &= ~kMask;
    else
        data[0].effective |= data[0].permitted & kMask;
    return static_cast<int>(::syscall(SYS_capset, &header, data));
}

} // namespace

TempTree::TempTree()
    : m_strRoot(m_dir.path().toStdString())
{
}

TempTree::~TempTree()
{
    // Unreadable folders and chains beyond PATH_MAX defeat QTemporaryDir's own removal.
    QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+rwx"), m_dir.path()});
    // Needs the chmod before it: without the right to write and search a folder, rm cannot empty
    // it.
    QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), m_dir.path()});
}

bool TempTree::WriteFile(const std::string& strPath)
{
    return MakeFile(strPath, 1);
}

bool TempTree::Make(const QList<QByteArray>& lines)
{
    for (const QByteArray& line : lines) {
        const QList<QByteArray> words = line.split(' ');
        // Words are parted by single spaces, so names cannot contain any: "f a/b 10" makes a file
        // of 10 bytes, "f a/b" one of a single byte.
        if (words.size() < 2 || !MakeEntry(words[0], Path(words[1]), words.value(2))) {
            qWarning("cannot make %s: %s", line.constData(), std::strerror(errno));
            return false;
        }
    }
    return true;
}

bool TempTree::MakeChain(const std::string& strFolder, const std::string& strName, int nCount,
                         const QList<int>& levels, const std::string& strFile)
{
    // The added name makes MakeParents create strFolder itself too.
    if (!MakeParents(strFolder + "/x"))
        return false;
    int fd = ::open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int nLevel = 1; fd >= 0 && nLevel <= nCount; ++nLevel) {
        // Each step names one folder relative to the open one above it, so the whole path's length
        // never matters. A folder that already exists ends the chain with a failure.
        const int fdNext = ::mkdirat(fd, strName.c_str(), 0755) == 0
            ? ::openat(fd, strName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
            : -1;
        ::close(fd);
        fd = fdNext;
        // Levels count from 1, the first folder below strFolder: with a count of 3, levels 1 and 3
        // put a file into the outermost and the innermost folder.
        if (fd >= 0 && levels.contains(nLevel)) {
            const int fdFile = ::openat(fd, strFile.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fdFile < 0 || ::write(fdFile, "x", 1) != 1)
                return false;
            ::close(fdFile);
        }
    }
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// For any user but root nothing is dropped, and the destructor then has nothing to raise again.
WithoutOverridingPermissions::WithoutOverridingPermissions()
    : m_bDropped(::geteuid() == 0 && CapSet(true) == 0)
{
}

WithoutOverridingPermissions::~WithoutOverridingPermissions()
{
    if (m_bDropped)
        CapSet(false);
}
