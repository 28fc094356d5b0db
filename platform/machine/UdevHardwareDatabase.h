#pragma once
// The hardware database that udev ships, read through libudev; it needs no
// running udev daemon.
#include "platform/machine/HardwareDatabase.h"

struct udev;
struct udev_hwdb;

namespace platform {

class CUdevHardwareDatabase : public IHardwareDatabase {
public:
    CUdevHardwareDatabase();
    ~CUdevHardwareDatabase() override;
    CUdevHardwareDatabase(const CUdevHardwareDatabase&) = delete;
    CUdevHardwareDatabase& operator=(const CUdevHardwareDatabase&) = delete;

    // Empty as well when the machine has no database.
    std::string Describe(const std::string& strModalias) override;

private:
    udev* m_pUdev = nullptr;
    udev_hwdb* m_pHwdb = nullptr;
};

} // namespace platform
