/*
 * Forwards calls to a guarded interface pointer that can turn null between calls.
 */
#include "platform/win/OleDispatchDriver.h"

namespace platform {

COleDispatchDriver::COleDispatchDriver(IDispatch* lpDispatch)
    : m_lpDispatch(lpDispatch)
{
}

void COleDispatchDriver::AttachDispatch(IDispatch* lpDispatch)
{
    m_lpDispatch = lpDispatch;
}

QVariant COleDispatchDriver::InvokeHelper(DISPID dwDispID, WORD wFlags, const QVariantList& args) const
{
    // The invalid QVariant returned converts to 0, false or an empty string.
    if (!m_lpDispatch)
        return {};
    return m_lpDispatch->Invoke(dwDispID, wFlags, args);
}

} // namespace platform
