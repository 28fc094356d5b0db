#pragma once
// Standard folders for tests: a made-up tree's folders and root, each lookup
// able to fail.
#include "platform/machine/ShellFolders.h"

#include <functional>
#include <map>

namespace platform {

class CFakeShellFolders : public IShellFolders {
public:
    // Every lookup fails and the root is "/" until told otherwise.
    bool SHGetFolderPathA(int nFolder, std::string& strPath) override;
    std::string GetRootFolder() const override { return m_strRoot; }

    void SetFolder(int nFolder, std::string strPath) { m_folders[nFolder] = std::move(strPath); }
    void SetRootFolder(std::string strRoot) { m_strRoot = std::move(strRoot); }
    // Called with the folder's id at each lookup, on the caller's thread (the search's worker),
    // so that a test can hold the search at its start.
    void SetOnLookup(std::function<void(int)> onLookup) { m_onLookup = std::move(onLookup); }

private:
    std::map<int, std::string> m_folders;
    std::string m_strRoot = "/";
    std::function<void(int)> m_onLookup;
};

} // namespace platform
