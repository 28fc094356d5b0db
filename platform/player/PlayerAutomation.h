#pragma once
// The player control's automation interface: URL (put and get) and the
// controls object (get).
#include "platform/player/ControlsAutomation.h"
#include "platform/win/Dispatch.h"

namespace platform {

class CMediaPlayerControl;

class CPlayerAutomation : public IDispatch {
    Q_OBJECT
public:
    explicit CPlayerAutomation(CMediaPlayerControl& control);

    QVariant Invoke(DISPID dispIdMember, WORD wFlags, const QVariantList& args) override;

private:
    CMediaPlayerControl& m_control;
    CControlsAutomation m_controls;
};

} // namespace platform
