#pragma once
// The standard folders of a Linux desktop: documents from the XDG user
// folders (falling back to the home folder), the home folder, the XDG
// configuration folder for application data, /usr for the Windows folder and
// /opt for program files, below a root folder.
#include "platform/machine/ShellFolders.h"

namespace platform {

class CLinuxShellFolders : public IShellFolders {
public:
    explicit CLinuxShellFolders(std::string strRoot);

    // Documents: the XDG documents folder if it is absolute and exists, else the home folder;
    // fails only when neither exists. Profile: the home folder if it exists. Application data:
    // XDG_CONFIG_HOME if it is absolute, else .config in the home folder, whether or not it exists.
    bool SHGetFolderPathA(int nFolder, std::string& strPath) override;
    std::string GetRootFolder() const override { return m_strRoot; }

private:
    static bool GetDocumentsFolder(std::string& strPath);
    static bool GetHomeFolder(std::string& strPath);
    static bool GetConfigFolder(std::string& strPath);
    static std::string HomeFolder();
    static std::string ConfigFolder(const std::string& strHome);
    static std::string XdgDocumentsFolder(const std::string& strHome);

    std::string m_strRoot;
};

} // namespace platform
