#pragma once
// The network interfaces of /sys/class/net below a root folder. A wired card
// is Ethernet; every other interface is listed too, with a type of its own.
#include "platform/machine/AdapterInfo.h"
#include "platform/machine/HardwareDatabase.h"
#include "platform/machine/SysfsTree.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class CLinuxAdapterInfo : public IAdapterInfo {
public:
    // Describes the cards from udev's hardware database.
    explicit CLinuxAdapterInfo(std::string strRoot);
    CLinuxAdapterInfo(std::string strRoot, std::unique_ptr<IHardwareDatabase> pHardwareDatabase);

    bool GetAdaptersInfo(std::vector<IP_ADAPTER_INFO>& adapters) override;
    bool HasGetAdaptersAddresses() const override;
    bool GetAdaptersAddresses(std::vector<IP_ADAPTER_ADDRESSES>& addresses) override;

private:
    struct Interface {
        long long nIndex = 0;
        std::string strName;
        std::filesystem::path folder; // with every link followed
    };

    // nullopt when the list of interfaces cannot be read.
    std::optional<std::vector<Interface>> ListInterfaces() const;
    UINT TypeOf(const Interface& iface) const;
    // The DEVTYPE line of an interface's uevent; nullopt when there is none.
    static std::optional<std::string> DevTypeOf(const std::string& strUevent);
    bool IsWireless(const Interface& iface, const std::optional<std::string>& strDevType) const;
    std::string DescriptionOf(const Interface& iface) const;
    std::string BusModaliasOf(const Interface& iface) const;
    IF_OPER_STATUS OperStatusOf(const Interface& iface) const;

    CSysfsTree m_tree;
    std::unique_ptr<IHardwareDatabase> m_pHardwareDatabase;
};

} // namespace platform
