#include "platform/win/SheetTabBar.h"

namespace platform {

CSheetTabBar::CSheetTabBar(QWidget* pParent)
    : QTabBar(pParent)
{
}

bool CSheetTabBar::TakeOwnChange()
{
    // One event changes the page once; whatever else happens inside it comes from elsewhere.
    const bool bOwn = m_bInOwnEvent;
    m_bInOwnEvent = false;
    return bOwn;
}

bool CSheetTabBar::event(QEvent* pEvent)
{
    const bool bOuter = m_bInOwnEvent;
    m_bInOwnEvent = true;
    const bool bHandled = QTabBar::event(pEvent);
    m_bInOwnEvent = bOuter;
    return bHandled;
}

} // namespace platform
