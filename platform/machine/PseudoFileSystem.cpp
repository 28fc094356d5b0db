#include "platform/machine/PseudoFileSystem.h"

#include <algorithm>
#include <array>

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace platform {

namespace {

constexpr std::array<unsigned long, 16> kPseudoTypes{
    PROC_SUPER_MAGIC, SYSFS_MAGIC,      CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC, DEBUGFS_MAGIC, TRACEFS_MAGIC,
    SECURITYFS_MAGIC, SELINUX_MAGIC,    SMACK_MAGIC,        PSTOREFS_MAGIC,      BPF_FS_MAGIC,  DEVPTS_SUPER_MAGIC,
    EFIVARFS_MAGIC,   BINFMTFS_MAGIC,   NSFS_MAGIC,         0x65735543 /* fusectl */};

// devtmpfs reports itself as tmpfs, which also holds real files (/tmp, /dev/shm): it is told by
// being the file system of /dev, when /dev is a mount of its own.
bool IsDeviceFileSystem(dev_t dev)
{
    struct stat root {};
    struct stat devices {};
    return ::stat("/", &root) == 0 && ::stat("/dev", &devices) == 0 && devices.st_dev != root.st_dev
        && dev == devices.st_dev;
}

bool IsPseudo(const struct statfs& fs, const struct stat& st)
{
    const auto nType = static_cast<unsigned long>(fs.f_type);
    return std::find(kPseudoTypes.begin(), kPseudoTypes.end(), nType) != kPseudoTypes.end()
        || (nType == TMPFS_MAGIC && IsDeviceFileSystem(st.st_dev));
}

} // namespace

bool IsOnPseudoFileSystem(const std::string& strPath)
{
    struct statfs fs {};
    struct stat st {};
    return ::statfs(strPath.c_str(), &fs) == 0 && ::stat(strPath.c_str(), &st) == 0 && IsPseudo(fs, st);
}

bool IsOnPseudoFileSystem(int fd)
{
    struct statfs fs {};
    struct stat st {};
    return ::fstatfs(fd, &fs) == 0 && ::fstat(fd, &st) == 0 && IsPseudo(fs, st);
}

} // namespace platform
