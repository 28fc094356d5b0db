/*
 * Passes each adapter query on to one service object shared by the whole program. A caller can
 * install its own service; otherwise the first query creates the Linux one, rooted at "/".
 */
#include "platform/machine/AdapterInfo.h"

#include "platform/machine/LinuxAdapterInfo.h"

namespace platform {

namespace {

std::unique_ptr<IAdapterInfo>& InstalledService()
{
    static std::unique_ptr<IAdapterInfo> pService;
    return pService;
}

IAdapterInfo& Service()
{
    std::unique_ptr<IAdapterInfo>& pService = InstalledService();
    // Checked on every query, so installing a null pointer brings the Linux service back at the
    // next one.
    if (!pService)
        pService = std::make_unique<CLinuxAdapterInfo>("/");
    return *pService;
}

} // namespace

void InstallAdapterInfo(std::unique_ptr<IAdapterInfo> pService)
{
    InstalledService() = std::move(pService);
}

bool GetAdaptersInfo(std::vector<IP_ADAPTER_INFO>& adapters)
{
    return Service().GetAdaptersInfo(adapters);
}

bool HasGetAdaptersAddresses()
{
    return Service().HasGetAdaptersAddresses();
}

bool GetAdaptersAddresses(std::vector<IP_ADAPTER_ADDRESSES>& addresses)
{
    return Service().GetAdaptersAddresses(addresses);
}

} // namespace platform
