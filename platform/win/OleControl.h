#pragma once
// An embedded (ActiveX-like) control on a dialog: a widget that offers an
// automation interface and sends events by dispatch id. The dialog builder
// makes one through a factory that the control's library registers.
#include "platform/win/Dispatch.h"

#include <QWidget>

namespace platform {

class COleControl : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The control's automation interface, or nullptr when it has none.
    virtual IDispatch* QueryDispatch() = 0;

signals:
    // An event of the control, as an event sink map receives it.
    void Event(platform::DISPID dispid, const QVariantList& params);
    // A window of the control was drawn anew from scratch: whatever was drawn over it is gone.
    void OverlayCleared();
};

} // namespace platform
