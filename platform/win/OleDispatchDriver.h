#pragma once
// Typed access to an automation interface. The interface belongs to its
// control; the driver holds it guarded, so a driver that outlives the control
// is empty, and every call through an empty driver does nothing.
#include "platform/win/Dispatch.h"

#include <QPointer>

namespace platform {

class COleDispatchDriver {
public:
    COleDispatchDriver() = default;
    explicit COleDispatchDriver(IDispatch* lpDispatch);

    void AttachDispatch(IDispatch* lpDispatch);
    IDispatch* GetDispatch() const { return m_lpDispatch; }

protected:
    QVariant InvokeHelper(DISPID dwDispID, WORD wFlags, const QVariantList& args = {}) const;

private:
    QPointer<IDispatch> m_lpDispatch;
};

} // namespace platform
