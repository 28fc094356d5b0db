// The least work a walk that lists the benchmark trees' videos can do, as a program for
// bench_mediasearch to time beside the search: every folder opened relative to its parent's
// descriptor and read with getdents64, depth first, each listing handled where the kernel put it;
// with --checks, also each video's checks, fstatat and faccessat relative to its folder's
// descriptor, and the path printed for a non-empty regular file that may be read. It follows no
// link and keeps none of the search's other rules (file systems, skip list, UTF-8, entered
// folders), so it lists what the search lists only on trees such as bench/MediaTree.h makes.
//
//   mediasearch_floor [--checks] ROOT
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kListingBuffer = 32768;

// The least a rule of names costs: the last five bytes, ASCII capitals folded, against the endings.
bool IsVideoName(std::string_view strName)
{
    std::array<char, 5> tail {};
    for (size_t i = 1; i <= tail.size() && i <= strName.size(); ++i) {
        const char c = strName[strName.size() - i];
        tail[tail.size() - i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    const std::string_view strTail(tail.data(), tail.size());
    return strTail.ends_with(".mpg") || strTail.ends_with(".mpeg") || strTail.ends_with(".wmv")
        || strTail.ends_with(".avi");
}

class Floor {
public:
    explicit Floor(bool bChecks)
        : m_bChecks(bChecks)
    {
    }

    void Walk(int fd, std::string& strPath, size_t nDepth)
    {
        if (m_buffers.size() <= nDepth)
            m_buffers.emplace_back(kListingBuffer);
        ssize_t nRead = 0;
        while ((nRead = ::getdents64(fd, m_buffers[nDepth].data(), kListingBuffer)) > 0) {
            for (ssize_t nOffset = 0; nOffset < nRead;) {
                const auto* pEntry = reinterpret_cast<const dirent64*>(m_buffers[nDepth].data() + nOffset);
                nOffset += pEntry->d_reclen;
                const std::string_view strName(pEntry->d_name);
                if (strName == "." || strName == "..")
                    continue;
                if (pEntry->d_type == DT_DIR)
                    Enter(fd, strPath, strName, nDepth);
                else if (pEntry->d_type == DT_REG && m_bChecks && IsVideoName(strName))
                    Check(fd, strPath, strName);
            }
        }
    }

private:
    void Enter(int fd, std::string& strPath, std::string_view strName, size_t nDepth)
    {
        const int fdChild = ::openat(fd, strName.data(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fdChild < 0)
            return;
        const size_t nLength = strPath.size();
        strPath += '/';
        strPath += strName;
        Walk(fdChild, strPath, nDepth + 1);
        strPath.resize(nLength);
        ::close(fdChild);
    }

    static void Check(int fd, const std::string& strPath, std::string_view strName)
    {
        struct stat st {};
        if (::fstatat(fd, strName.data(), &st, 0) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0
            || ::faccessat(fd, strName.data(), R_OK, AT_EACCESS) != 0)
            return;
        std::fwrite(strPath.data(), 1, strPath.size(), stdout);
        std::fputc('/', stdout);
        std::fwrite(strName.data(), 1, strName.size(), stdout);
        std::fputc('\n', stdout);
    }

    bool m_bChecks;
    std::vector<std::vector<char>> m_buffers; // one per depth, kept for the walk
};

} // namespace

int main(int argc, char** argv)
{
    const bool bChecks = argc == 3 && std::strcmp(argv[1], "--checks") == 0;
    if (argc != (bChecks ? 3 : 2)) {
        std::fprintf(stderr, "usage: %s [--checks] ROOT\n", argv[0]);
        return 2;
    }
    std::string strPath = argv[argc - 1];
    const int fd = ::open(strPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 1;
    Floor(bChecks).Walk(fd, strPath, 0);
    ::close(fd);
    return 0;
}
