/*
 * Each query starts a new CSysfsFolder at the root and lets it follow the path, so no position
 * carries over between calls. What comes back is a path as the system sees it; HostPath puts the
 * root in front before the file system is asked.
 */
#include "platform/machine/SysfsTree.h"

#include <charconv>
#include <system_error>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace platform {

CSysfsTree::CSysfsTree(std::string strRoot)
    : m_root(std::move(strRoot))
{
}

std::optional<fs::path> CSysfsTree::Resolve(const fs::path& path) const
{
    CSysfsFolder place(m_root.native());
    if (!place.Follow(path))
        return std::nullopt;
    return place.Path();
}

bool CSysfsTree::HasEntry(const fs::path& path) const
{
    // Only the parent's links are followed; with lstat, a link whose target is missing still
    // counts as an entry.
    const std::optional<fs::path> parent = Resolve(path.parent_path());
    if (!parent)
        return false;
    struct stat info {};
    return ::lstat(HostPath(*parent / path.filename()).c_str(), &info) == 0;
}

std::optional<std::vector<std::string>> CSysfsTree::ListFolder(const fs::path& path) const
{
    const std::optional<fs::path> folder = Resolve(path);
    if (!folder)
        return std::nullopt;
    std::error_code error;
    fs::directory_iterator it(HostPath(*folder), error);
    if (error)
        return std::nullopt;
    std::vector<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            return std::nullopt;
        names.push_back(it->path().filename().string());
    }
    return names;
}

std::optional<std::string> CSysfsTree::ReadAttribute(const fs::path& path) const
{
    return CSysfsFolder(m_root.native()).ReadAttribute(path);
}

std::optional<long long> CSysfsTree::ReadNumber(const fs::path& path) const
{
    const std::optional<std::string> text = ReadAttribute(path);
    if (!text || text->empty())
        return std::nullopt;
    long long nValue = 0;
    const char* pEnd = text->data() + text->size();
    // The number must fill the whole text: "-1" passes, while "12 kB" stops at the blank and
    // "0x10" at the x, and both give nullopt, as does a value too large for long long.
    const auto [pStop, error] = std::from_chars(text->data(), pEnd, nValue);
    if (error != std::errc() || pStop != pEnd)
        return std::nullopt;
    return nValue;
}

std::optional<CSysfsFolder> CSysfsTree::OpenFolder(const fs::path& path) const
{
    CSysfsFolder folder(m_root.native());
    if (!folder.Follow(path) || !folder.IsOpen())
        return std::nullopt;
    return folder;
}

fs::path CSysfsTree::HostPath(const fs::path& path) const
{
    // Appending an absolute path would replace the root, so its leading slash goes first: root
    // "/tmp/t" and "/sys/class" give "/tmp/t/sys/class".
    return m_root / path.relative_path();
}

} // namespace platform
