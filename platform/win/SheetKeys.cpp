#include "platform/win/SheetKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace platform {

namespace {
// The modifiers that make a key another key; the keypad's own marks it only as coming from there.
Qt::KeyboardModifiers Significant(const QKeyEvent& key)
{
    return key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}
} // namespace

int CSheetKeys::PageStep(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers mods = Significant(key);
    switch (key.key()) {
    case Qt::Key_Tab:
        if (mods == Qt::ControlModifier)
            return +1;
        return mods == (Qt::ControlModifier | Qt::ShiftModifier) ? -1 : 0;
    case Qt::Key_Backtab:
        return mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier) ? -1 : 0;
    case Qt::Key_PageDown:
        return mods == Qt::ControlModifier ? +1 : 0;
    case Qt::Key_PageUp:
        return mods == Qt::ControlModifier ? -1 : 0;
    default:
        return 0;
    }
}

bool CSheetKeys::IsEnter(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        && !(Significant(key) & ~Qt::ShiftModifier);
}

CSheetKeys::CSheetKeys(QWidget* pWindow, std::function<void(int nStep)> selectNeighbour)
    : QObject(pWindow)
    , m_pWindow(pWindow)
    , m_selectNeighbour(std::move(selectNeighbour))
{
    // The application sees a key before the widget it is for, so no control can take these first.
    qApp->installEventFilter(this);
}

CSheetKeys::~CSheetKeys()
{
    qApp->removeEventFilter(this);
}

bool CSheetKeys::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() != QEvent::KeyPress || !pWatched->isWidgetType())
        return false;
    auto* pWidget = static_cast<QWidget*>(pWatched);
    // A message box of the sheet is a window of its own and keeps its keys.
    if (pWidget->window() != m_pWindow)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*pEvent);
    if (const int nStep = PageStep(key)) {
        m_selectNeighbour(nStep);
        return true;
    }
    if (auto* pButton = qobject_cast<QPushButton*>(pWidget); pButton && IsEnter(key) && !key.isAutoRepeat()) {
        if (pButton->isEnabled())
            pButton->click();
        return true;
    }
    return false;
}

} // namespace platform
