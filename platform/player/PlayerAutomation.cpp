/*
 * Answers automation calls by matching id and flags: the URL goes to and from the control, and the
 * controls object is handed out as a pointer to a member, valid only while this object lives.
 */
#include "platform/player/PlayerAutomation.h"

#include "platform/player/MediaPlayerControl.h"
#include "platform/player/PlayerDispIds.h"

namespace platform {

CPlayerAutomation::CPlayerAutomation(CMediaPlayerControl& control)
    : m_control(control)
    , m_controls(control)
{
}

QVariant CPlayerAutomation::Invoke(DISPID dispIdMember, WORD wFlags, const QVariantList& args)
{
    // Flags are compared whole, so a combination of two matches no branch and yields an invalid
    // QVariant.
    if (dispIdMember == DISPID_PLAYER_URL && wFlags == DISPATCH_PROPERTYPUT && args.size() == 1)
        m_control.SetURL(args.front().toString());
    else if (dispIdMember == DISPID_PLAYER_URL && wFlags == DISPATCH_PROPERTYGET)
        return m_control.GetURL();
    else if (dispIdMember == DISPID_PLAYER_CONTROLS && wFlags == DISPATCH_PROPERTYGET)
        return QVariant::fromValue<QObject*>(&m_controls);
    return {};
}

} // namespace platform
