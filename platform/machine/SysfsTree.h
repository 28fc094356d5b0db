#pragma once
// Read access to sysfs below a root folder ("/" on the machine, a made-up tree
// in tests). Paths are given as the system sees them ("/sys/class/net"); links
// are followed as if the root were "/", so relative and absolute links of a
// made-up tree never lead out of it.
#include "platform/machine/SysfsFolder.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class CSysfsTree {
public:
    explicit CSysfsTree(std::string strRoot);

    // The path with every link followed; nullopt for a link loop.
    std::optional<std::filesystem::path> Resolve(const std::filesystem::path& path) const;
    // True when an entry of that name exists; a last component that is a link is not followed.
    bool HasEntry(const std::filesystem::path& path) const;
    // The names in a folder, in no particular order; nullopt when it cannot be listed.
    std::optional<std::vector<std::string>> ListFolder(const std::filesystem::path& path) const;
    // An attribute's text without its trailing line break and blanks; nullopt when
    // it is no readable regular file or longer than a page (no attribute is).
    std::optional<std::string> ReadAttribute(const std::filesystem::path& path) const;
    // An attribute that holds exactly one decimal integer.
    std::optional<long long> ReadNumber(const std::filesystem::path& path) const;
    // The folder that the path leads to, held open; nullopt when it is no folder.
    std::optional<CSysfsFolder> OpenFolder(const std::filesystem::path& path) const;

private:
    std::filesystem::path HostPath(const std::filesystem::path& path) const;

    std::filesystem::path m_root;
};

} // namespace platform
