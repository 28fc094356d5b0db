#pragma once
// The keys a property sheet takes before the focused control sees them: Ctrl+Tab and Ctrl+PageDown
// to the next page, Ctrl+Shift+Tab and Ctrl+PageUp to the previous one, and Enter on a focused push
// button, which presses it as in a dialog. A focused edit, slider or list keeps every other key.
#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

namespace platform {

class CSheetKeys : public QObject {
    Q_OBJECT
public:
    // +1 for a key to the next page, -1 for one to the previous page, 0 for any other key. Each of the
    // four keys has one binding, whichever form the desktop delivers it in (Shift+Tab may come as
    // Backtab, with or without Shift; the keypad's page keys carry the keypad modifier).
    static int PageStep(const QKeyEvent& key);
    // Return, or Enter on the keypad, without Ctrl, Alt or Meta.
    static bool IsEnter(const QKeyEvent& key);

    // Watches the keys of every widget in pWindow (a child object of it) and hands a page key's step
    // to selectNeighbour.
    CSheetKeys(QWidget* pWindow, std::function<void(int nStep)> selectNeighbour);
    ~CSheetKeys() override;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QWidget* m_pWindow;
    std::function<void(int)> m_selectNeighbour;
};

} // namespace platform
