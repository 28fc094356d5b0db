#include "platform/win/SheetTabBar.h"

#include <QAccessible>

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

void CSheetTabBar::focusInEvent(QFocusEvent* pEvent)
{
    QTabBar::focusInEvent(pEvent);
    // After the bar's own focus event, which Qt sends once this handler has returned.
    QMetaObject::invokeMethod(this, &CSheetTabBar::TellFocusedTab, Qt::QueuedConnection);
}

void CSheetTabBar::TellFocusedTab()
{
    if (hasFocus() && currentIndex() >= 0) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(currentIndex());
        QAccessible::updateAccessibility(&focus);
    }
}

} // namespace platform
