/*
 * Sets the URL by a property put; the controls object is fetched anew by a property get on each
 * GetControls call.
 */
#include "pages/play/PlayerDispatch.h"

#include "platform/player/PlayerDispIds.h"

void CPlayerDispatch::SetURL(const QString& strURL)
{
    InvokeHelper(platform::DISPID_PLAYER_URL, platform::DISPATCH_PROPERTYPUT, {strURL});
}

CControlsDispatch CPlayerDispatch::GetControls() const
{
    const QVariant controls = InvokeHelper(platform::DISPID_PLAYER_CONTROLS, platform::DISPATCH_PROPERTYGET);
    return CControlsDispatch(platform::DispatchOf(controls));
}
