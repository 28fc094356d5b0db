#include "platform/machine/SysfsFolder.h"

#include <climits>
#include <deque>
#include <utility>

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
// A folder inside the tree is entered only where it is no link: links are followed by hand.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr int kRootFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

std::string TrimTrailingBlanks(std::string text)
{
    const std::size_t nEnd = text.find_last_not_of(" \t\r\n");
    text.erase(nEnd == std::string::npos ? 0 : nEnd + 1);
    return text;
}

std::optional<std::string> ReadRegularFile(int fdFolder, const std::string& strName)
{
    // O_NONBLOCK: a FIFO in place of an attribute must not hang the caller.
    const int fd = ::openat(fdFolder, strName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::optional<std::string> text;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        // One byte beyond the limit tells a cut file from a whole one.
        std::string buffer(kMaxAttributeSize + 1, '\0');
        std::size_t nRead = 0;
        ssize_t nChunk = 0;
        while (nRead < buffer.size() && (nChunk = ::read(fd, buffer.data() + nRead, buffer.size() - nRead)) > 0)
            nRead += static_cast<std::size_t>(nChunk);
        if (nChunk >= 0 && nRead <= kMaxAttributeSize) {
            buffer.resize(nRead);
            text = std::move(buffer);
        }
    }
    ::close(fd);
    return text;
}

} // namespace

CSysfsFolder::CSysfsFolder(std::string strRoot)
    : m_strRoot(std::move(strRoot))
    , m_fd(::open(m_strRoot.c_str(), kRootFlags))
{
}

CSysfsFolder::CSysfsFolder(const CSysfsFolder& other)
    : m_strRoot(other.m_strRoot)
    , m_strPath(other.m_strPath)
    , m_fd(other.m_fd < 0 ? -1 : ::fcntl(other.m_fd, F_DUPFD_CLOEXEC, 0))
    , m_nBeyond(other.m_nBeyond)
{
}

CSysfsFolder::CSysfsFolder(CSysfsFolder&& other) noexcept
    : m_strRoot(std::move(other.m_strRoot))
    , m_strPath(std::move(other.m_strPath))
    , m_fd(std::exchange(other.m_fd, -1))
    , m_nBeyond(other.m_nBeyond)
{
}

CSysfsFolder::~CSysfsFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CSysfsFolder::Follow(const fs::path& path)
{
    std::deque<fs::path> pending(path.begin(), path.end());
    int nLinks = 0;
    char target[PATH_MAX];
    while (!pending.empty()) {
        const std::string strComponent = pending.front().native();
        pending.pop_front();
        if (strComponent == "/") {
            m_strPath.clear();
            m_nBeyond = 0;
            Reopen(::open(m_strRoot.c_str(), kRootFlags));
        } else if (strComponent == "..") {
            Leave();
        } else if (!strComponent.empty() && strComponent != ".") {
            const ssize_t nTarget = IsOpen() ? ::readlinkat(m_fd, strComponent.c_str(), target, sizeof target) : -1;
            if (nTarget < 0) {
                Enter(strComponent); // no link (or nothing there): the component stands as it is
                continue;
            }
            if (++nLinks > kMaxLinks)
                return false;
            const fs::path link(std::string(target, static_cast<std::size_t>(nTarget)));
            pending.insert(pending.begin(), link.begin(), link.end());
        }
    }
    return true;
}

bool CSysfsFolder::IsOpen() const
{
    return m_fd >= 0 && m_nBeyond == 0;
}

fs::path CSysfsFolder::Path() const
{
    return m_strPath.empty() ? fs::path("/") : fs::path(m_strPath);
}

std::optional<std::string> CSysfsFolder::ReadAttribute(const fs::path& entry) const
{
    CSysfsFolder file(*this);
    // An attribute is the one component beyond an open folder.
    if (!file.Follow(entry) || file.m_nBeyond != 1 || file.m_fd < 0)
        return std::nullopt;
    std::optional<std::string> text = ReadRegularFile(file.m_fd, file.m_strPath.substr(file.m_strPath.rfind('/') + 1));
    if (!text)
        return std::nullopt;
    return TrimTrailingBlanks(std::move(*text));
}

std::optional<std::string> CSysfsFolder::LinkTargetName(const std::string& strName) const
{
    char target[PATH_MAX];
    const ssize_t nTarget = IsOpen() ? ::readlinkat(m_fd, strName.c_str(), target, sizeof target) : -1;
    if (nTarget < 0)
        return std::nullopt;
    CSysfsFolder place(*this);
    if (!place.Follow(std::string(target, static_cast<std::size_t>(nTarget))) || place.IsRoot())
        return std::nullopt;
    return place.Path().filename().string();
}

void CSysfsFolder::Enter(const std::string& strName)
{
    m_strPath += '/';
    m_strPath += strName;
    // Below an entry that is missing or no folder, nothing exists to be looked at.
    if (!IsOpen()) {
        ++m_nBeyond;
        return;
    }
    const int fd = ::openat(m_fd, strName.c_str(), kFolderFlags);
    if (fd < 0)
        ++m_nBeyond;
    else
        Reopen(fd);
}

void CSysfsFolder::Leave()
{
    // At the root, ".." stays at the root, as it does for the system's own links.
    if (m_strPath.empty())
        return;
    m_strPath.resize(m_strPath.rfind('/'));
    if (m_nBeyond > 0) {
        --m_nBeyond;
        return;
    }
    // Every component of an open folder is a real folder, so its parent on disk is its parent here.
    if (m_fd >= 0)
        Reopen(::openat(m_fd, "..", kFolderFlags));
}

void CSysfsFolder::Reopen(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

} // namespace platform
