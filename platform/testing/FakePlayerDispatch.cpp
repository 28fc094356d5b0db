/*
 * Matches calls on member id and access kind together and logs URL changes, play and pause. The
 * controls property returns this same object, so play and pause come back through the same Invoke
 * into one list.
 */
#include "platform/testing/FakePlayerDispatch.h"

#include "platform/player/PlayerDispIds.h"

namespace platform {

QVariant CFakePlayerDispatch::Invoke(DISPID dispIdMember, WORD wFlags, const QVariantList& args)
{
    if (dispIdMember == DISPID_PLAYER_URL && wFlags == DISPATCH_PROPERTYPUT)
        m_calls << QStringLiteral("URL ") + args.value(0).toString();
    else if (dispIdMember == DISPID_PLAYER_CONTROLS && wFlags == DISPATCH_PROPERTYGET)
        return QVariant::fromValue<QObject*>(this);
    else if (dispIdMember == DISPID_CONTROLS_PLAY && wFlags == DISPATCH_METHOD)
        m_calls << QStringLiteral("play");
    else if (dispIdMember == DISPID_CONTROLS_PAUSE && wFlags == DISPATCH_METHOD)
        m_calls << QStringLiteral("pause");
    // Recorded calls end here too; an unmatched pair of id and flags gets the same empty answer
    // but leaves no entry.
    return {};
}

} // namespace platform
