/*
 * Builds the adapter records from the attribute files under /sys/class/net, read through m_tree.
 * Both queries start with ListInterfaces, which resolves each entry to its real folder and sorts
 * by index; type, description and status are then read from that folder. The list is made anew for
 * each query, so the two results can differ when an interface comes or goes in between. Only a
 * failed listing makes a query fail; an attribute that cannot be read leads to a fallback value
 * instead.
 */
#include "platform/machine/LinuxAdapterInfo.h"

#include "platform/machine/UdevHardwareDatabase.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <tuple>
#include <utility>

#include <net/if_arp.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

const fs::path kNetFolder = "/sys/class/net";

struct OperState {
    const char* pszName;
    IF_OPER_STATUS status;
};

// The kernel's operstate names (RFC 2863), one to one.
constexpr std::array<OperState, 7> kOperStates = {{
    {"up", IfOperStatusUp},
    {"down", IfOperStatusDown},
    {"testing", IfOperStatusTesting},
    {"unknown", IfOperStatusUnknown},
    {"dormant", IfOperStatusDormant},
    {"notpresent", IfOperStatusNotPresent},
    {"lowerlayerdown", IfOperStatusLowerLayerDown},
}};

} // namespace

CLinuxAdapterInfo::CLinuxAdapterInfo(std::string strRoot)
    : CLinuxAdapterInfo(std::move(strRoot), std::make_unique<CUdevHardwareDatabase>())
{
}

// pHardwareDatabase must not be null: DescriptionOf calls it without a check.
CLinuxAdapterInfo::CLinuxAdapterInfo(std::string strRoot, std::unique_ptr<IHardwareDatabase> pHardwareDatabase)
    : m_tree(std::move(strRoot))
    , m_pHardwareDatabase(std::move(pHardwareDatabase))
{
}

bool CLinuxAdapterInfo::GetAdaptersInfo(std::vector<IP_ADAPTER_INFO>& adapters)
{
    // Cleared before the listing, so a failed call leaves the list empty and not filled with old
    // records.
    adapters.clear();
    const std::optional<std::vector<Interface>> interfaces = ListInterfaces();
    if (!interfaces)
        return false;
    for (const Interface& iface : *interfaces)
        adapters.push_back({iface.strName, DescriptionOf(iface), TypeOf(iface)});
    return true;
}

bool CLinuxAdapterInfo::HasGetAdaptersAddresses() const
{
    return true;
}

bool CLinuxAdapterInfo::GetAdaptersAddresses(std::vector<IP_ADAPTER_ADDRESSES>& addresses)
{
    addresses.clear();
    const std::optional<std::vector<Interface>> interfaces = ListInterfaces();
    if (!interfaces)
        return false;
    for (const Interface& iface : *interfaces)
        addresses.push_back({iface.strName, OperStatusOf(iface)});
    return true;
}

std::optional<std::vector<CLinuxAdapterInfo::Interface>> CLinuxAdapterInfo::ListInterfaces() const
{
    const std::optional<std::vector<std::string>> names = m_tree.ListFolder(kNetFolder);
    if (!names)
        return std::nullopt;
    std::vector<Interface> interfaces;
    for (const std::string& strName : *names) {
        const std::optional<fs::path> folder = m_tree.Resolve(kNetFolder / strName);
        // Entries without an index are no interfaces (bonding_masters) or have just gone away.
        const std::optional<long long> nIndex = folder ? m_tree.ReadNumber(*folder / "ifindex") : std::nullopt;
        // The index is read only through a resolved folder, so a set nIndex means that folder is
        // set too and may be dereferenced.
        if (nIndex)
            interfaces.push_back({*nIndex, strName, *folder});
    }
    // Sorted by number, so index 2 comes before 10 whatever order the folder was listed in; the
    // name only decides between equal indexes.
    std::sort(interfaces.begin(), interfaces.end(), [](const Interface& a, const Interface& b) {
        return std::tie(a.nIndex, a.strName) < std::tie(b.nIndex, b.strName);
    });
    return interfaces;
}

// The order of the tests matters: a wireless card usually reports ARPHRD_ETHER as well, so it has
// to be recognised before the Ethernet test. A type that cannot be read is an empty optional and
// equals none of the constants, which leaves only wireless or other as the answer.
UINT CLinuxAdapterInfo::TypeOf(const Interface& iface) const
{
    const std::optional<long long> nArpType = m_tree.ReadNumber(iface.folder / "type");
    const std::optional<std::string> strUevent = m_tree.ReadAttribute(iface.folder / "uevent");
    const std::optional<std::string> strDevType = strUevent ? DevTypeOf(*strUevent) : std::nullopt;
    if (nArpType == ARPHRD_LOOPBACK)
        return MIB_IF_TYPE_LOOPBACK;
    if (IsWireless(iface, strDevType))
        return IF_TYPE_IEEE80211;
    if (nArpType == ARPHRD_PPP)
        return MIB_IF_TYPE_PPP;
    // Virtual interfaces have no device; bridges, bonds, vlans and modems name their kind in DEVTYPE,
    // so a uevent that cannot be read leaves the kind unknown.
    if (nArpType == ARPHRD_ETHER && m_tree.HasEntry(iface.folder / "device") && strUevent && !strDevType)
        return MIB_IF_TYPE_ETHERNET;
    // A bridge ends here, for example: its type is ARPHRD_ETHER, but it has no device entry and
    // its uevent holds DEVTYPE=bridge.
    return MIB_IF_TYPE_OTHER;
}

// Takes the first line that starts with the key: "INTERFACE=wlan0" is passed over and
// "DEVTYPE=wlan" gives "wlan". A line with nothing after the equals sign gives an empty string,
// which TypeOf still counts as a named kind.
std::optional<std::string> CLinuxAdapterInfo::DevTypeOf(const std::string& strUevent)
{
    static const std::string kPrefix = "DEVTYPE=";
    std::istringstream uevent(strUevent);
    for (std::string strLine; std::getline(uevent, strLine);) {
        if (strLine.starts_with(kPrefix))
            return strLine.substr(kPrefix.size());
    }
    return std::nullopt;
}

// One sign is enough, so when the uevent cannot be read the two folder entries still decide.
bool CLinuxAdapterInfo::IsWireless(const Interface& iface, const std::optional<std::string>& strDevType) const
{
    return strDevType == "wlan" || m_tree.HasEntry(iface.folder / "wireless")
        || m_tree.HasEntry(iface.folder / "phy80211");
}

// Falls back to the interface name when there is no modalias to look up or the database does not
// know it.
std::string CLinuxAdapterInfo::DescriptionOf(const Interface& iface) const
{
    const std::string strModalias = BusModaliasOf(iface);
    std::string strDescription = strModalias.empty() ? std::string() : m_pHardwareDatabase->Describe(strModalias);
    return strDescription.empty() ? iface.strName : strDescription;
}

// Climbs from the device folder towards the root and returns the first modalias found on a pci or
// usb level. For a virtio card the virtio level is passed over and its pci parent supplies the
// modalias.
std::string CLinuxAdapterInfo::BusModaliasOf(const Interface& iface) const
{
    const fs::path deviceLink = iface.folder / "device";
    // Virtual interfaces such as loopback have no device entry and so end with an empty modalias.
    std::optional<CSysfsFolder> level = m_tree.HasEntry(deviceLink) ? m_tree.OpenFolder(deviceLink) : std::nullopt;
    if (!level)
        return {};
    // The card itself may sit on another bus (virtio) below its pci or usb device.
    // The walk holds each level open, so a deep device folder is not looked up again at every level.
    for (; !level->IsRoot(); level->Follow("..")) {
        const std::optional<std::string> strBus = level->LinkTargetName("subsystem");
        if (strBus != "pci" && strBus != "usb")
            continue;
        // A pci or usb level without a usable modalias does not end the search; the climb goes on
        // to its parent.
        const std::optional<std::string> strModalias = level->ReadAttribute("modalias");
        if (strModalias && !strModalias->empty())
            return *strModalias;
    }
    return {};
}

IF_OPER_STATUS CLinuxAdapterInfo::OperStatusOf(const Interface& iface) const
{
    const std::optional<std::string> strState = m_tree.ReadAttribute(iface.folder / "operstate");
    // An operstate that cannot be read equals no name in the table, so it ends as unknown, just
    // like a word the table lacks.
    const auto it = std::find_if(kOperStates.begin(), kOperStates.end(),
                                 [&](const OperState& state) { return strState == state.pszName; });
    return it == kOperStates.end() ? IfOperStatusUnknown : it->status;
}

} // namespace platform
