/*
 * Stands in for the player in dialogs: once Register has run, the dialog builder's factory creates
 * this control, and the Fire methods emit the inherited signals when a test asks.
 */
#include "platform/testing/FakePlayerControl.h"

#include "platform/player/PlayerDispIds.h"
#include "platform/win/DialogBuilder.h"
#include "platform/win/WindowClass.h"

namespace platform {

CFakePlayerControl::CFakePlayerControl(QWidget* pParent)
    : COleControl(pParent)
    , m_pVideoWindow(new QWidget(new QWidget(this)))
{
}

void CFakePlayerControl::Register(const char* pszVideoWindowClass)
{
    // The factory lambda holds this copy of the name, so it does not depend on the caller's
    // pointer staying valid.
    const QByteArray className(pszVideoWindowClass);
    CDialogBuilder::RegisterControlFactory(ControlKind::MediaPlayer, [className](const QByteArray&, QWidget* pParent) {
        auto* pControl = new CFakePlayerControl(pParent);
        SetClassName(pControl->m_pVideoWindow, className.constData());
        return pControl;
    });
}

void CFakePlayerControl::FirePlayState(long nState)
{
    emit Event(DISPID_PLAYSTATECHANGE, {static_cast<int>(nState)});
}

void CFakePlayerControl::FireOverlayCleared()
{
    emit OverlayCleared();
}

} // namespace platform
