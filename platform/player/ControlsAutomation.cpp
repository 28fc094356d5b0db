/*
 * Turns method calls by dispatch id into Play and Pause on the player control, which is held by
 * reference and must outlive this object.
 */
#include "platform/player/ControlsAutomation.h"

#include "platform/player/MediaPlayerControl.h"
#include "platform/player/PlayerDispIds.h"

namespace platform {

CControlsAutomation::CControlsAutomation(CMediaPlayerControl& control)
    : m_control(control)
{
}

QVariant CControlsAutomation::Invoke(DISPID dispIdMember, WORD wFlags, const QVariantList&)
{
    if (wFlags != DISPATCH_METHOD)
        return {};
    if (dispIdMember == DISPID_CONTROLS_PLAY)
        m_control.Play();
    else if (dispIdMember == DISPID_CONTROLS_PAUSE)
        m_control.Pause();
    // Unknown ids are ignored.
    return {};
}

} // namespace platform
