/*
 * Works out from /sys/class/power_supply whether the machine has external power and how full its
 * batteries are. ReadSupplies gathers the supplies that count once per call, and LineStatusOf and
 * BatteryFlagOf both judge that same list, so the two answers rest on the same readings. The call
 * fails only when the folder is there but cannot be listed, and the caller's status is then left
 * untouched.
 */
#include "platform/machine/LinuxPowerStatus.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

namespace {

const fs::path kSupplyFolder = "/sys/class/power_supply";

enum class Kind {
    Battery,
    External, // mains, USB, UPS, wireless charger
    Unknown,  // its type cannot be read or is new to us
};

struct Supply {
    Kind kind = Kind::Unknown;
    std::optional<long long> nOnline;   // external supplies
    std::string strStatus;              // batteries
    std::optional<long long> nCapacity; // batteries, in percent
};

// A type that cannot be read matches no name and gives Unknown. That is kept apart from External
// because it makes both results more cautious: it may be a charger or a battery.
Kind KindOf(const std::optional<std::string>& strType)
{
    if (strType == "Battery")
        return Kind::Battery;
    // Older kernels name USB chargers by their kind (USB_DCP, USB_C, ...).
    if (strType == "Mains" || strType == "UPS" || strType == "Wireless" || (strType && strType->starts_with("USB")))
        return Kind::External;
    return Kind::Unknown;
}

// A value outside 0 to 100 counts as not read, so it cannot distort the mean in BatteryFlagOf.
std::optional<long long> ReadPercent(const CSysfsTree& tree, const fs::path& file)
{
    const std::optional<long long> nValue = tree.ReadNumber(file);
    if (nValue && *nValue >= 0 && *nValue <= 100)
        return nValue;
    return std::nullopt;
}

// nullopt for entries that are no supply folder (a dangling link) and for supplies that
// do not count: a device's own battery (a mouse's), an empty battery slot.
std::optional<Supply> ReadSupply(const CSysfsTree& tree, const fs::path& folder)
{
    // A supply without a scope file counts as the machine's own, since an empty optional does not
    // equal "Device".
    if (!tree.OpenFolder(folder) || tree.ReadAttribute(folder / "scope") == "Device")
        return std::nullopt;
    Supply supply;
    supply.kind = KindOf(tree.ReadAttribute(folder / "type"));
    if (supply.kind != Kind::Battery) {
        supply.nOnline = tree.ReadNumber(folder / "online");
        return supply;
    }
    // Only a present file that reads 0 drops the battery; without a readable one the battery still
    // counts.
    if (tree.ReadNumber(folder / "present") == 0)
        return std::nullopt;
    supply.strStatus = tree.ReadAttribute(folder / "status").value_or(std::string());
    supply.nCapacity = ReadPercent(tree, folder / "capacity");
    return supply;
}

// nullopt when the folder is there but cannot be listed.
std::optional<std::vector<Supply>> ReadSupplies(const CSysfsTree& tree)
{
    std::vector<Supply> supplies;
    // A kernel without power supply drivers has no such folder: nothing to count.
    if (!tree.HasEntry(kSupplyFolder))
        return supplies;
    const std::optional<std::vector<std::string>> names = tree.ListFolder(kSupplyFolder);
    if (!names)
        return std::nullopt;
    for (const std::string& strName : *names) {
        if (std::optional<Supply> supply = ReadSupply(tree, kSupplyFolder / strName))
            supplies.push_back(std::move(*supply));
    }
    return supplies;
}

// Whole words are compared, so "Not charging" does not pass for "Charging", and the empty status
// of an unreadable battery matches none of the names.
bool AnyBatteryStatus(const std::vector<Supply>& supplies, std::initializer_list<const char*> statuses)
{
    return std::any_of(supplies.begin(), supplies.end(), [&](const Supply& supply) {
        return supply.kind == Kind::Battery
            && std::any_of(statuses.begin(), statuses.end(),
                           [&](const char* pszStatus) { return supply.strStatus == pszStatus; });
    });
}

// Discharging is asked first: with one battery full and another discharging, the machine is
// drawing on a battery and counts as offline.
BYTE LineStatusOfBatteries(const std::vector<Supply>& supplies)
{
    if (AnyBatteryStatus(supplies, {"Discharging"}))
        return AC_LINE_OFFLINE;
    if (AnyBatteryStatus(supplies, {"Charging", "Full", "Not charging"}))
        return AC_LINE_ONLINE;
    return AC_LINE_UNKNOWN;
}

// One external supply that is online settles the answer, whatever the others say. Failing that,
// any doubt gives unknown, as the unreadable supply may be the one in use: mains at 0 beside a UPS
// without a readable online file is unknown, mains at 0 alone is offline. The batteries' own
// status is used only when they are all there is.
BYTE LineStatusOf(const std::vector<Supply>& supplies)
{
    bool bExternal = false;
    bool bUnreadable = false;
    for (const Supply& supply : supplies) {
        if (supply.kind == Kind::External && supply.nOnline && *supply.nOnline >= 1)
            return AC_LINE_ONLINE;
        bExternal = bExternal || supply.kind == Kind::External;
        bUnreadable = bUnreadable || supply.kind == Kind::Unknown || (supply.kind == Kind::External && !supply.nOnline);
    }
    if (bUnreadable)
        return AC_LINE_UNKNOWN;
    if (bExternal)
        return AC_LINE_OFFLINE;
    // No supply left: a desktop or a virtual machine.
    if (supplies.empty())
        return AC_LINE_ONLINE;
    return LineStatusOfBatteries(supplies);
}

// The limits are strict and the bits add up: 4 percent sets low and critical, 5 only low, and 33
// to 66 neither low nor high, so 50 percent without charging gives 0.
BYTE ChargeBits(long long nPercent, bool bCharging)
{
    BYTE nFlag = 0;
    if (nPercent > 66)
        nFlag |= BATTERY_FLAG_HIGH;
    if (nPercent < 33)
        nFlag |= BATTERY_FLAG_LOW;
    if (nPercent < 5)
        nFlag |= BATTERY_FLAG_CRITICAL;
    if (bCharging)
        nFlag |= BATTERY_FLAG_CHARGING;
    return nFlag;
}

BYTE BatteryFlagOf(const std::vector<Supply>& supplies)
{
    const bool bBattery = std::any_of(supplies.begin(), supplies.end(),
                                      [](const Supply& supply) { return supply.kind == Kind::Battery; });
    // Without a battery, a supply of unknown kind might still be one, so "no battery" is reported
    // only when there is none of those either.
    if (!bBattery) {
        const bool bUnknown = std::any_of(supplies.begin(), supplies.end(),
                                          [](const Supply& supply) { return supply.kind == Kind::Unknown; });
        return bUnknown ? BATTERY_FLAG_UNKNOWN : BATTERY_FLAG_NO_BATTERY;
    }
    // Several batteries are reported as one, by their mean charge.
    long long nSum = 0;
    long long nCount = 0;
    for (const Supply& supply : supplies) {
        if (supply.kind == Kind::Battery && supply.nCapacity) {
            nSum += *supply.nCapacity;
            ++nCount;
        }
    }
    // Batteries are there but none has a readable charge; returning here also keeps the division
    // below from dividing by zero.
    if (nCount == 0)
        return BATTERY_FLAG_UNKNOWN;
    // The mean is rounded down: 80 and 15 percent give 95 / 2 = 47, neither high nor low. One
    // charging battery is enough to set the charging bit.
    return ChargeBits(nSum / nCount, AnyBatteryStatus(supplies, {"Charging"}));
}

} // namespace

CLinuxPowerStatus::CLinuxPowerStatus(std::string strRoot)
    : m_tree(std::move(strRoot))
{
}

bool CLinuxPowerStatus::GetSystemPowerStatus(SYSTEM_POWER_STATUS& status)
{
    const std::optional<std::vector<Supply>> supplies = ReadSupplies(m_tree);
    if (!supplies)
        return false;
    status.ACLineStatus = LineStatusOf(*supplies);
    status.BatteryFlag = BatteryFlagOf(*supplies);
    return true;
}

} // namespace platform
