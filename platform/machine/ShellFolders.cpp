#include "platform/machine/ShellFolders.h"

#include "platform/machine/LinuxShellFolders.h"
#include "platform/machine/PathHelpers.h"

namespace platform {

namespace {

std::unique_ptr<IShellFolders>& InstalledService()
{
    static std::unique_ptr<IShellFolders> pService;
    return pService;
}

// The search asks from its own thread, so the machine's service is built once, thread-safely.
IShellFolders& Service()
{
    static CLinuxShellFolders machine("/");
    std::unique_ptr<IShellFolders>& pService = InstalledService();
    return pService ? *pService : machine;
}

} // namespace

void InstallShellFolders(std::unique_ptr<IShellFolders> pService)
{
    InstalledService() = std::move(pService);
}

// Normalised here, once for every service: the search compares and lists paths byte for byte.
bool SHGetFolderPathA(int nFolder, std::string& strPath)
{
    std::string strFound;
    if (!Service().SHGetFolderPathA(nFolder, strFound) || !PathAppendA(strFound, ""))
        return false;
    strPath = std::move(strFound);
    return true;
}

std::string GetRootFolder()
{
    std::string strRoot = Service().GetRootFolder();
    PathAppendA(strRoot, "");
    return strRoot;
}

} // namespace platform
