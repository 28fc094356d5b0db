#pragma once
// The sheet's tab bar. It tells a change it makes while handling an event of its own (a click,
// a key, the wheel) from one made from outside (an assistive technology pressing a tab), so that
// the sheet can keep the page protocol, with its message boxes, out of the outside caller's call.
#include <QTabBar>

namespace platform {

class CSheetTabBar : public QTabBar {
public:
    explicit CSheetTabBar(QWidget* pParent);

    bool IsHandlingEvent() const { return m_nEventDepth > 0; }

protected:
    bool event(QEvent* pEvent) override;

private:
    int m_nEventDepth = 0;
};

} // namespace platform
