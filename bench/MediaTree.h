#pragma once
// A generated folder tree for the search benchmarks: nTop x 10 x 20 folders of 100 files each,
// about 200,000 entries for nTop = 10. As in a home folder, videos are few (nVideos in 100 names,
// of the four kinds in turn, some of them empty), beside names that only look like one.
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

class MediaTree {
public:
    explicit MediaTree(int nTop, int nVideos = 1)
        : m_nVideoEvery(100 / nVideos)
    {
        const std::string strRoot = Root();
        for (int a = 0; a < nTop; ++a) {
            const std::string strA = strRoot + "/top" + std::to_string(a);
            MakeFolder(strA);
            for (int b = 0; b < 10; ++b) {
                const std::string strB = strA + "/mid" + std::to_string(b);
                MakeFolder(strB);
                for (int c = 0; c < 20; ++c) {
                    const std::string strC = strB + "/leaf" + std::to_string(c);
                    MakeFolder(strC);
                    for (int f = 0; f < 100; ++f) {
                        const std::string strName = strC + "/file" + std::to_string(f) + Extension(f, a + b + c);
                        MakeFile(strName, (a + c + f) % 7 == 0 ? 0 : 1);
                    }
                }
            }
        }
    }

    std::string Root() const { return m_dir.path().toStdString(); }
    long Entries() const { return m_nEntries; }

private:
    const char* Extension(int nFile, int nFolder) const
    {
        static constexpr std::array<const char*, 4> kVideos{".avi", ".MPG", ".wmv", ".mpeg"};
        static constexpr std::array<const char*, 6> kOthers{".txt", ".jpg", ".png", ".doc", ".mpeg4", ".mpg.txt"};
        if (nFile % m_nVideoEvery == 3)
            return kVideos[static_cast<size_t>(nFolder + nFile / m_nVideoEvery) % kVideos.size()];
        return kOthers[static_cast<size_t>(nFile) % kOthers.size()];
    }
    void MakeFolder(const std::string& strPath)
    {
        ::mkdir(strPath.c_str(), 0755);
        ++m_nEntries;
    }
    void MakeFile(const std::string& strPath, int nSize)
    {
        const int fd = ::open(strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            if (nSize > 0 && ::write(fd, "x", 1) != 1)
                std::perror(strPath.c_str());
            ::close(fd);
        }
        ++m_nEntries;
    }

    int m_nVideoEvery;
    QTemporaryDir m_dir;
    long m_nEntries = 0;
};
