/*
 * Stands in for the system's adapter queries with lists and failure switches held in memory. Each
 * query empties the caller's vector first, so a failed one leaves it empty. A failure switch
 * leaves the stored records alone: turning it off brings them back.
 */
#pragma once
// Adapter records for tests: set what the calls return, and change it between calls.
#include "platform/machine/AdapterInfo.h"

#include <utility>

namespace platform {

class CFakeAdapterInfo : public IAdapterInfo {
public:
    bool GetAdaptersInfo(std::vector<IP_ADAPTER_INFO>& adapters) override;
    bool HasGetAdaptersAddresses() const override;
    bool GetAdaptersAddresses(std::vector<IP_ADAPTER_ADDRESSES>& addresses) override;

    void SetAdapters(std::vector<IP_ADAPTER_INFO> adapters) { m_adapters = std::move(adapters); }
    void SetAdaptersInfoFails(bool bFails) { m_bAdaptersInfoFails = bFails; }
    void SetAddresses(std::vector<IP_ADAPTER_ADDRESSES> addresses) { m_addresses = std::move(addresses); }
    void SetHasAdaptersAddresses(bool bHas) { m_bHasAdaptersAddresses = bHas; }
    void SetAdaptersAddressesFails(bool bFails) { m_bAdaptersAddressesFails = bFails; }

private:
    std::vector<IP_ADAPTER_INFO> m_adapters;
    std::vector<IP_ADAPTER_ADDRESSES> m_addresses;
    bool m_bAdaptersInfoFails = false;
    // While this is false, GetAdaptersAddresses fails whatever m_bAdaptersAddressesFails says.
    bool m_bHasAdaptersAddresses = true;
    bool m_bAdaptersAddressesFails = false;
};

} // namespace platform
