#pragma once
// A made-up folder tree for the search tests, described line by line:
//   "d PATH"          a folder (parents are made as needed)
//   "f PATH [SIZE]"   a file of SIZE bytes, 1 by default
//   "l PATH TARGET"   a symbolic link
//   "p PATH"          a FIFO        "s PATH"  a socket        "c PATH"  a character device (null)
//   "x PATH"          a folder nobody may read or enter
//   "u PATH"          a one-byte file nobody may read (mode 000)
//   "a PATH r|-"      a one-byte file of another owner (root only), whose access list lets the
//                     calling user read it (r) or not (-), and everybody else the opposite
// Paths are relative to the tree's root and may hold any bytes but '/' and ' '.
#include <QByteArray>
#include <QList>
#include <QTemporaryDir>

#include <string>

class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    bool IsValid() const { return m_dir.isValid(); }
    // Makes the entries; false (with a warning) when one cannot be made.
    bool Make(const QList<QByteArray>& lines);
    // A chain of nCount folders named strName below strFolder, made one level at a time so that
    // it may go beyond PATH_MAX; a one-byte file strFile at each level listed in levels.
    bool MakeChain(const std::string& strFolder, const std::string& strName, int nCount, const QList<int>& levels,
                   const std::string& strFile);
    // A one-byte file anywhere.
    static bool WriteFile(const std::string& strPath);
    std::string Root() const { return m_strRoot; }
    std::string Path(const QByteArray& relative) const { return m_strRoot + '/' + relative.toStdString(); }

private:
    QTemporaryDir m_dir;
    std::string m_strRoot;
};

// Drops the power to read and enter any folder regardless of its permissions from the calling
// thread, for the life of the object (a test run as root sees unreadable folders so).
class WithoutOverridingPermissions {
public:
    WithoutOverridingPermissions();
    ~WithoutOverridingPermissions();
    WithoutOverridingPermissions(const WithoutOverridingPermissions&) = delete;
    WithoutOverridingPermissions& operator=(const WithoutOverridingPermissions&) = delete;

private:
    bool m_bDropped = false;
};
