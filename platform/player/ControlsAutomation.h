#pragma once
// The player control's controls object: play and pause.
#include "platform/win/Dispatch.h"

namespace platform {

class CMediaPlayerControl;

class CControlsAutomation : public IDispatch {
    Q_OBJECT
public:
    explicit CControlsAutomation(CMediaPlayerControl& control);

    QVariant Invoke(DISPID dispIdMember, WORD wFlags, const QVariantList& args) override;

private:
    CMediaPlayerControl& m_control;
};

} // namespace platform
