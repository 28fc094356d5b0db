#include "platform/machine/SmallFile.h"

#include "platform/machine/PseudoFileSystem.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Every check is made on the open descriptor, so the file read is the file checked, whatever
// has happened to its path since.
std::optional<std::string> ReadAccepted(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > static_cast<off_t>(kSmallFileLimit)
        || IsOnPseudoFileSystem(fd))
        return std::nullopt;
    // One byte beyond the limit tells a file that has grown since the check from one that fits.
    std::string strContent(kSmallFileLimit + 1, '\0');
    size_t nLength = 0;
    while (nLength < strContent.size()) {
        const ssize_t nRead = ::read(fd, strContent.data() + nLength, strContent.size() - nLength);
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead < 0)
            return std::nullopt;
        if (nRead == 0)
            break;
        nLength += static_cast<size_t>(nRead);
    }
    if (nLength > kSmallFileLimit)
        return std::nullopt;
    strContent.resize(nLength);
    strContent.shrink_to_fit();
    return strContent;
}

} // namespace

std::optional<std::string> ReadSmallFile(const std::string& strPath)
{
    // Non-blocking, so that a FIFO opens at once instead of waiting for a writer; never a
    // terminal of ours.
    const int fd = ::open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> content = ReadAccepted(fd);
    ::close(fd);
    return content;
}

std::string_view TakeLine(std::string_view& strRest)
{
    const size_t nEnd = strRest.find('\n');
    std::string_view strLine = strRest.substr(0, nEnd);
    strRest = nEnd == std::string_view::npos ? std::string_view() : strRest.substr(nEnd + 1);
    if (strLine.ends_with('\r'))
        strLine.remove_suffix(1);
    return strLine;
}

} // namespace platform
