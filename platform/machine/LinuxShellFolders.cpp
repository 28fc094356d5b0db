#include "platform/machine/LinuxShellFolders.h"

#include <cstdlib>
#include <fstream>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool IsFolder(const std::string& strPath)
{
    struct stat st {};
    return !strPath.empty() && ::stat(strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Environment(const char* pszName)
{
    const char* pszValue = std::getenv(pszName);
    return pszValue ? pszValue : "";
}

} // namespace

CLinuxShellFolders::CLinuxShellFolders(std::string strRoot)
    : m_strRoot(std::move(strRoot))
{
}

bool CLinuxShellFolders::SHGetFolderPathA(int nFolder, std::string& strPath)
{
    const std::string strBelowRoot = m_strRoot.ends_with('/') ? m_strRoot : m_strRoot + '/';
    switch (nFolder) {
    case CSIDL_PERSONAL:
        return GetDocumentsFolder(strPath);
    case CSIDL_WINDOWS:
        strPath = strBelowRoot + "usr";
        return true;
    case CSIDL_PROGRAM_FILES:
        strPath = strBelowRoot + "opt";
        return true;
    default:
        return false;
    }
}

bool CLinuxShellFolders::GetDocumentsFolder(std::string& strPath)
{
    const std::string strHome = HomeFolder();
    const std::string strDocuments = XdgDocumentsFolder(strHome);
    if (strDocuments.starts_with('/') && IsFolder(strDocuments)) {
        strPath = strDocuments;
        return true;
    }
    if (IsFolder(strHome)) {
        strPath = strHome;
        return true;
    }
    return false;
}

std::string CLinuxShellFolders::HomeFolder()
{
    std::string strHome = Environment("HOME");
    if (!strHome.empty())
        return strHome;
    // No HOME: the account's own entry.
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* pEntry = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &pEntry) == 0 && pEntry && pEntry->pw_dir)
        strHome = pEntry->pw_dir;
    return strHome;
}

// The XDG_DOCUMENTS_DIR line of user-dirs.dirs, read the way the desktop reads it; without
// one, Documents in the home folder.
std::string CLinuxShellFolders::XdgDocumentsFolder(const std::string& strHome)
{
    std::string strConfig = Environment("XDG_CONFIG_HOME");
    if (!strConfig.starts_with('/'))
        strConfig = strHome + "/.config";
    std::ifstream file(strConfig + "/user-dirs.dirs");
    const std::string strKey = "XDG_DOCUMENTS_DIR=";
    std::string strLine;
    std::string strValue;
    bool bFound = false;
    while (std::getline(file, strLine)) {
        if (!strLine.starts_with(strKey))
            continue;
        strValue = strLine.substr(strKey.size());
        bFound = true;
    }
    if (!bFound)
        return strHome + "/Documents";
    if (strValue.size() > 2 && strValue.front() == '"' && strValue.back() == '"')
        strValue = strValue.substr(1, strValue.size() - 2);
    if (strValue.starts_with("$HOME"))
        strValue.replace(0, 5, strHome);
    return strValue;
}

} // namespace platform
