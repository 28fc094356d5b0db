#pragma once
// The network adapters as the pages see them: one record per adapter with its
// name, description and type, and one with its name and operational status.
// Records come in the system's order; a bool result tells whether the call succeeded.
#include "platform/base/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

// Interface types.
constexpr UINT MIB_IF_TYPE_OTHER = 1;
constexpr UINT MIB_IF_TYPE_ETHERNET = 6;
constexpr UINT MIB_IF_TYPE_PPP = 23;
constexpr UINT MIB_IF_TYPE_LOOPBACK = 24;
constexpr UINT IF_TYPE_IEEE80211 = 71;

struct IP_ADAPTER_INFO {
    std::string AdapterName;
    std::string Description;
    UINT Type = MIB_IF_TYPE_OTHER;
};

enum IF_OPER_STATUS {
    IfOperStatusUp = 1,
    IfOperStatusDown,
    IfOperStatusTesting,
    IfOperStatusUnknown,
    IfOperStatusDormant,
    IfOperStatusNotPresent,
    IfOperStatusLowerLayerDown,
};

struct IP_ADAPTER_ADDRESSES {
    std::string AdapterName;
    IF_OPER_STATUS OperStatus = IfOperStatusUnknown;
};

class IAdapterInfo {
public:
    virtual ~IAdapterInfo() = default;
    virtual bool GetAdaptersInfo(std::vector<IP_ADAPTER_INFO>& adapters) = 0;
    // Some systems lack the address call; the caller asks before it calls.
    virtual bool HasGetAdaptersAddresses() const = 0;
    virtual bool GetAdaptersAddresses(std::vector<IP_ADAPTER_ADDRESSES>& addresses) = 0;
};

// The machine's adapters unless a test has installed another service; nullptr
// puts the machine's back.
void InstallAdapterInfo(std::unique_ptr<IAdapterInfo> pService);

bool GetAdaptersInfo(std::vector<IP_ADAPTER_INFO>& adapters);
bool HasGetAdaptersAddresses();
bool GetAdaptersAddresses(std::vector<IP_ADAPTER_ADDRESSES>& addresses);

} // namespace platform
