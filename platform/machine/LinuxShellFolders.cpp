/*
 * Turns a folder number into a path, asking the environment, the account database and the user's
 * folder list afresh on each call, so nothing is cached. The output string is written only on
 * success; a false return leaves the caller's value as it was. A documents lookup chains through
 * the rest: the home folder gives the configuration folder, that gives the folder list, and its
 * result must pass a check on disk. Only the Windows and program folders lie below the root given
 * to the constructor.
 */
#include "platform/machine/LinuxShellFolders.h"

#include "platform/machine/SmallFile.h"

#include <cstdlib>
#include <string_view>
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
    // A std::string cannot be built from a null pointer, so an unset variable becomes an empty one
    // and callers test just for empty.
    return pszValue ? pszValue : "";
}

} // namespace

CLinuxShellFolders::CLinuxShellFolders(std::string strRoot)
    : m_strRoot(std::move(strRoot))
{
}

bool CLinuxShellFolders::SHGetFolderPathA(int nFolder, std::string& strPath)
{
    // Root "/" gives "/usr" and root "/srv/x" gives "/srv/x/usr", with no doubled separator.
    const std::string strBelowRoot = m_strRoot.ends_with('/') ? m_strRoot : m_strRoot + '/';
    switch (nFolder) {
    case CSIDL_PERSONAL:
        return GetDocumentsFolder(strPath);
    case CSIDL_PROFILE:
        return GetHomeFolder(strPath);
    case CSIDL_APPDATA:
        return GetConfigFolder(strPath);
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
    return GetHomeFolder(strPath);
}

bool CLinuxShellFolders::GetHomeFolder(std::string& strPath)
{
    const std::string strHome = HomeFolder();
    if (!IsFolder(strHome))
        return false;
    strPath = strHome;
    return true;
}

bool CLinuxShellFolders::GetConfigFolder(std::string& strPath)
{
    const std::string strConfig = ConfigFolder(HomeFolder());
    if (strConfig.empty())
        return false;
    strPath = strConfig;
    return true;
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
    // A missing account gives 0 with a null pEntry, so both are tested. pw_dir points into buffer
    // and is copied before that is freed.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &pEntry) == 0 && pEntry && pEntry->pw_dir)
        strHome = pEntry->pw_dir;
    return strHome;
}

// Empty when neither XDG_CONFIG_HOME nor the home folder is an absolute path.
std::string CLinuxShellFolders::ConfigFolder(const std::string& strHome)
{
    const std::string strConfig = Environment("XDG_CONFIG_HOME");
    if (strConfig.starts_with('/'))
        return strConfig;
    return strHome.starts_with('/') ? strHome + "/.config" : std::string();
}

// The last XDG_DOCUMENTS_DIR line of user-dirs.dirs, read the way the desktop reads it; without
// one (or without a file that the small-file reader accepts), Documents in the home folder.
std::string CLinuxShellFolders::XdgDocumentsFolder(const std::string& strHome)
{
    const std::string strConfig = ConfigFolder(strHome);
    const std::optional<std::string> content
        = strConfig.empty() ? std::nullopt : ReadSmallFile(strConfig + "/user-dirs.dirs");
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=";
    // The views below point into content, which must stay alive and unchanged until strValue
    // copies the bytes.
    std::string_view strRest = content ? std::string_view(*content) : std::string_view();
    std::optional<std::string_view> value;
    while (!strRest.empty()) {
        const std::string_view strLine = TakeLine(strRest);
        if (strLine.starts_with(kKey))
            value = strLine.substr(kKey.size());
    }
    if (!value)
        return strHome + "/Documents";
    std::string strValue(*value);
    // A bare pair of quotes is left alone; it does not start with '/', so GetDocumentsFolder falls
    // back to the home folder.
    if (strValue.size() > 2 && strValue.front() == '"' && strValue.back() == '"')
        strValue = strValue.substr(1, strValue.size() - 2);
    // With home "/home/a", "$HOME/Docs" becomes "/home/a/Docs".
    if (strValue.starts_with("$HOME"))
        strValue.replace(0, 5, strHome);
    return strValue;
}

} // namespace platform
