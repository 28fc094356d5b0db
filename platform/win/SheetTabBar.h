#pragma once
// The sheet's tab bar. It tells a change it makes while handling an event of its own (a click,
// a key, the wheel) from one made from outside (an assistive technology pressing a tab), so that
// the sheet can keep the page protocol, with its message boxes, out of the outside caller's call.
#include <QTabBar>

namespace platform {

class CSheetTabBar : public QTabBar {
public:
    explicit CSheetTabBar(QWidget* pParent);

    // True once for the change an event of the bar's own made; false for a change from outside, also
    // one made while a message box of that event's protocol is open.
    bool TakeOwnChange();

protected:
    bool event(QEvent* pEvent) override;
    // The focus of the bar is on its current tab: a screen reader is told so, as it is of a change of tab.
    void focusInEvent(QFocusEvent* pEvent) override;

private:
    void TellFocusedTab();

    bool m_bInOwnEvent = false;
};

} // namespace platform
