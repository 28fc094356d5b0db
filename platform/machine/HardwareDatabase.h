#pragma once
// Names of hardware by its modalias, as udev's hardware database gives them.
// Tests put a lookup table of their own in its place.
#include <string>

namespace platform {

class IHardwareDatabase {
public:
    virtual ~IHardwareDatabase() = default;
    // "Vendor Model" of the device; empty when the database does not know its model.
    virtual std::string Describe(const std::string& strModalias) = 0;
};

} // namespace platform
