#include "platform/machine/SysfsTree.h"

#include <charconv>
#include <deque>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

// The kernel's own limit of links followed in one lookup.
constexpr int kMaxLinks = 40;
// An attribute never holds more than a page.
constexpr std::size_t kMaxAttributeSize = 4096;

void PrependComponents(std::deque<fs::path>& pending, const fs::path& path)
{
    pending.insert(pending.begin(), path.begin(), path.end());
}

fs::path JoinComponents(const std::vector<fs::path>& components)
{
    fs::path joined = "/";
    for (const fs::path& component : components)
        joined /= component;
    return joined;
}

std::string TrimTrailingBlanks(std::string text)
{
    const std::size_t nEnd = text.find_last_not_of(" \t\r\n");
    text.erase(nEnd == std::string::npos ? 0 : nEnd + 1);
    return text;
}

bool IsLink(const fs::path& hostPath)
{
    struct stat info {};
    return ::lstat(hostPath.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::optional<std::string> ReadRegularFile(const fs::path& hostPath)
{
    // O_NONBLOCK: a FIFO in place of an attribute must not hang the caller.
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::optional<std::string> text;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        std::string buffer(kMaxAttributeSize, '\0');
        std::size_t nRead = 0;
        ssize_t nChunk = 0;
        while (nRead < buffer.size() && (nChunk = ::read(fd, buffer.data() + nRead, buffer.size() - nRead)) > 0)
            nRead += static_cast<std::size_t>(nChunk);
        if (nChunk >= 0) {
            buffer.resize(nRead);
            text = std::move(buffer);
        }
    }
    ::close(fd);
    return text;
}

} // namespace

CSysfsTree::CSysfsTree(std::string strRoot)
    : m_root(std::move(strRoot))
{
}

std::optional<fs::path> CSysfsTree::Resolve(const fs::path& path) const
{
    std::deque<fs::path> pending;
    PrependComponents(pending, path);
    std::vector<fs::path> resolved;
    int nLinks = 0;
    while (!pending.empty()) {
        const fs::path component = pending.front();
        pending.pop_front();
        if (component == "/") {
            resolved.clear();
        } else if (component == "..") {
            if (!resolved.empty())
                resolved.pop_back();
        } else if (!component.empty() && component != ".") {
            resolved.push_back(component);
            std::error_code error;
            const fs::path target = fs::read_symlink(HostPath(JoinComponents(resolved)), error);
            if (error)
                continue; // no link (or nothing there): the component stands as it is
            if (++nLinks > kMaxLinks)
                return std::nullopt;
            resolved.pop_back();
            PrependComponents(pending, target);
        }
    }
    return JoinComponents(resolved);
}

bool CSysfsTree::HasEntry(const fs::path& path) const
{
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
    const std::optional<fs::path> file = Resolve(path);
    if (!file)
        return std::nullopt;
    std::optional<std::string> text = ReadRegularFile(HostPath(*file));
    if (!text)
        return std::nullopt;
    return TrimTrailingBlanks(std::move(*text));
}

std::optional<long long> CSysfsTree::ReadNumber(const fs::path& path) const
{
    const std::optional<std::string> text = ReadAttribute(path);
    if (!text || text->empty())
        return std::nullopt;
    long long nValue = 0;
    const char* pEnd = text->data() + text->size();
    const auto [pStop, error] = std::from_chars(text->data(), pEnd, nValue);
    if (error != std::errc() || pStop != pEnd)
        return std::nullopt;
    return nValue;
}

std::optional<std::string> CSysfsTree::LinkTargetName(const fs::path& path) const
{
    const std::optional<fs::path> parent = Resolve(path.parent_path());
    if (!parent || !IsLink(HostPath(*parent / path.filename())))
        return std::nullopt;
    const std::optional<fs::path> target = Resolve(*parent / path.filename());
    if (!target || *target == "/")
        return std::nullopt;
    return target->filename().string();
}

fs::path CSysfsTree::HostPath(const fs::path& path) const
{
    return m_root / path.relative_path();
}

} // namespace platform
