#include "platform/win/SheetTabBar.h"

namespace platform {

CSheetTabBar::CSheetTabBar(QWidget* pParent)
    : QTabBar(pParent)
{
}

bool CSheetTabBar::event(QEvent* pEvent)
{
    // A depth, not a flag: a message box shown by the protocol runs further events of the bar inside this one.
    ++m_nEventDepth;
    const bool bHandled = QTabBar::event(pEvent);
    --m_nEventDepth;
    return bHandled;
}

} // namespace platform
