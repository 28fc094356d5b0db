#pragma once
// The kernel's own file systems (proc, sysfs, cgroup, devtmpfs and the like): they
// describe the running system rather than hold the user's files, lead into every
// process's view of the tree, and some of their files block when read.
#include <string>

namespace platform {

bool IsOnPseudoFileSystem(const std::string& strPath);
// The same for an open file, whatever its path has become since it was opened.
bool IsOnPseudoFileSystem(int fd);

} // namespace platform
