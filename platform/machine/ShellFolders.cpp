#include "platform/machine/ShellFolders.h"

#include "platform/machine/LinuxShellFolders.h"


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

bool SHGetFolderPathA(int nFolder, std::string& strPath)
{
    return Service().SHGetFolderPathA(nFolder, strPath);
}

std::string GetRootFolder()
{
    return Service().GetRootFolder();
}

} // namespace platform
