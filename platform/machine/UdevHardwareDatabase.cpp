/*
 * Looks up a device's modalias in the udev hardware database and joins the vendor and model names
 * found there; the two handles live as long as the object.
 */
#include "platform/machine/UdevHardwareDatabase.h"

#include <libudev.h>

namespace platform {

CUdevHardwareDatabase::CUdevHardwareDatabase()
    : m_pUdev(udev_new())
    , m_pHwdb(m_pUdev ? udev_hwdb_new(m_pUdev) : nullptr)
{
}

CUdevHardwareDatabase::~CUdevHardwareDatabase()
{
    // Both unref calls accept null, so a constructor that got no handle needs no special case
    // here.
    udev_hwdb_unref(m_pHwdb);
    udev_unref(m_pUdev);
}

std::string CUdevHardwareDatabase::Describe(const std::string& strModalias)
{
    if (!m_pHwdb)
        return {};
    // The list belongs to the database and the next query overwrites it: copy the values out now.
    std::string strVendor;
    std::string strModel;
    udev_list_entry* pEntry = nullptr;
    udev_list_entry_foreach(pEntry, udev_hwdb_get_properties_list_entry(m_pHwdb, strModalias.c_str(), 0)) {
        const std::string strName = udev_list_entry_get_name(pEntry);
        const char* pszValue = udev_list_entry_get_value(pEntry);
        if (!pszValue)
            continue;
        if (strName == "ID_VENDOR_FROM_DATABASE")
            strVendor = pszValue;
        else if (strName == "ID_MODEL_FROM_DATABASE")
            strModel = pszValue;
    }
    // The model decides: without a vendor it stands alone, and a vendor without a model gives an
    // empty string.
    if (strModel.empty() || strVendor.empty())
        return strModel;
    return strVendor + ' ' + strModel;
}

} // namespace platform
