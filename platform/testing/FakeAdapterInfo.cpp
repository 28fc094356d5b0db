#include "platform/testing/FakeAdapterInfo.h"

namespace platform {

bool CFakeAdapterInfo::GetAdaptersInfo(std::vector<IP_ADAPTER_INFO>& adapters)
{
    adapters.clear();
    if (m_bAdaptersInfoFails)
        return false;
    adapters = m_adapters;
    return true;
}

bool CFakeAdapterInfo::HasGetAdaptersAddresses() const
{
    return m_bHasAdaptersAddresses;
}

bool CFakeAdapterInfo::GetAdaptersAddresses(std::vector<IP_ADAPTER_ADDRESSES>& addresses)
{
    addresses.clear();
    // A caller that calls a missing function anyway gets a failure, not data.
    if (!m_bHasAdaptersAddresses || m_bAdaptersAddressesFails)
        return false;
    addresses = m_addresses;
    return true;
}

} // namespace platform
