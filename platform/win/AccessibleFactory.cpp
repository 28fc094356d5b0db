#include "platform/win/AccessibleFactory.h"

#include "platform/win/SheetTabBar.h"
#include "platform/win/Wnd.h"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>

#include <map>

namespace platform {

namespace {

// One tab of the sheet's tab bar; it has no object of its own, as a tab is no widget.
class CTabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CTabAccessible(QTabBar* pBar, int nIndex)
        : m_pBar(pBar)
        , m_nIndex(nIndex)
    {
    }

    bool isValid() const override { return m_pBar && m_nIndex < m_pBar->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_pBar ? m_pBar->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_pBar.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::PageTab; }

    QString text(QAccessible::Text type) const override
    {
        if (!isValid())
            return {};
        if (type == QAccessible::Name)
            return SpokenText(m_pBar->tabText(m_nIndex));
        if (type == QAccessible::Description)
            return m_pBar->tabToolTip(m_nIndex);
        return {};
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect rcTab = m_pBar->tabRect(m_nIndex);
        return QRect(m_pBar->mapToGlobal(rcTab.topLeft()), rcTab.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const bool bCurrent = m_pBar->currentIndex() == m_nIndex;
        state.selectable = true;
        state.selected = bCurrent;
        state.focusable = m_pBar->focusPolicy() != Qt::NoFocus;
        // Only one node has the focus: the current tab while the bar has it, else the focused control.
        state.focused = bCurrent && m_pBar->hasFocus();
        state.disabled = !m_pBar->isTabEnabled(m_nIndex);
        state.invisible = !m_pBar->isVisible() || !m_pBar->isTabVisible(m_nIndex);
        state.offscreen = !m_pBar->rect().intersects(m_pBar->tabRect(m_nIndex));
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& strAction) override
    {
        // The bar tells this change from its own, so the sheet asks the pages after the call has returned.
        if (isValid() && strAction == pressAction())
            m_pBar->setCurrentIndex(m_nIndex);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QTabBar> m_pBar;
    int m_nIndex;
};

class CTabBarAccessible : public QAccessibleWidget {
public:
    explicit CTabBarAccessible(QTabBar* pBar)
        : QAccessibleWidget(pBar, QAccessible::PageTabList)
    {
    }
    ~CTabBarAccessible() override
    {
        for (const auto& [nIndex, id] : m_tabs)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return TabBar()->count(); }
    QAccessibleInterface* child(int nIndex) const override
    {
        if (nIndex < 0 || nIndex >= childCount())
            return nullptr;
        if (const auto it = m_tabs.find(nIndex); it != m_tabs.end())
            return QAccessible::accessibleInterface(it->second);
        auto* pTab = new CTabAccessible(TabBar(), nIndex);
        m_tabs[nIndex] = QAccessible::registerAccessibleInterface(pTab);
        return pTab;
    }
    int indexOfChild(const QAccessibleInterface* pChild) const override
    {
        for (const auto& [nIndex, id] : m_tabs) {
            if (QAccessible::accessibleInterface(id) == pChild)
                return nIndex;
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        return child(TabBar()->tabAt(TabBar()->mapFromGlobal(QPoint(x, y))));
    }
    QAccessibleInterface* focusChild() const override
    {
        return TabBar()->hasFocus() ? child(TabBar()->currentIndex()) : nullptr;
    }
    QAccessible::State state() const override
    {
        // The focus of the bar is shown on its current tab.
        QAccessible::State state = QAccessibleWidget::state();
        state.focused = false;
        return state;
    }

private:
    QTabBar* TabBar() const { return static_cast<QTabBar*>(widget()); }

    mutable std::map<int, QAccessible::Id> m_tabs;
};

// A field the user can read, select and copy, but not change.
class CReadOnlyEditAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit CReadOnlyEditAccessible(QLineEdit* pEdit)
        : QAccessibleWidget(pEdit, QAccessible::EditableText)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Value ? Edit()->text() : QAccessibleWidget::text(type);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.selectableText = true;
        return state;
    }

    void selection(int nSelection, int* pnStart, int* pnEnd) const override
    {
        *pnStart = *pnEnd = 0;
        if (nSelection == 0 && Edit()->hasSelectedText()) {
            *pnStart = Edit()->selectionStart();
            *pnEnd = Edit()->selectionEnd();
        }
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int nStart, int nEnd) override { setSelection(0, nStart, nEnd); }
    void removeSelection(int) override { Edit()->deselect(); }
    void setSelection(int, int nStart, int nEnd) override { Edit()->setSelection(nStart, nEnd - nStart); }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int nPosition) override { Edit()->setCursorPosition(nPosition); }
    QString text(int nStart, int nEnd) const override { return Edit()->text().mid(nStart, nEnd - nStart); }
    int characterCount() const override { return static_cast<int>(Edit()->text().size()); }
    QRect characterRect(int nOffset) const override
    {
        // Where an unscrolled line draws the character: inside the frame and the edit's own margin of 2.
        const QString strText = Edit()->text();
        const QFontMetrics metrics(Edit()->font());
        const int nInset = Edit()->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, Edit()) + 2;
        const QRect rcContents = Edit()->contentsRect();
        const QPoint ptChar(rcContents.left() + nInset + metrics.horizontalAdvance(strText.left(nOffset)), rcContents.top());
        return QRect(Edit()->mapToGlobal(ptChar), QSize(metrics.horizontalAdvance(strText.mid(nOffset, 1)), rcContents.height()));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int nStart, int) override { Edit()->setCursorPosition(nStart); }
    QString attributes(int, int* pnStart, int* pnEnd) const override
    {
        *pnStart = 0;
        *pnEnd = characterCount();
        return {};
    }

private:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
};

// Qt asks once per object and class, from the object's own class up to QObject.
QAccessibleInterface* CreateInterface(const QString& strClass, QObject* pObject)
{
    if (strClass == QLatin1String("QTabBar")) {
        if (auto* pBar = dynamic_cast<CSheetTabBar*>(pObject))
            return new CTabBarAccessible(pBar);
    } else if (strClass == QLatin1String("QLineEdit")) {
        // The templates fix which fields are read-only before anyone asks.
        if (auto* pEdit = qobject_cast<QLineEdit*>(pObject); pEdit && pEdit->isReadOnly())
            return new CReadOnlyEditAccessible(pEdit);
    } else if (strClass == QLatin1String("QWidget")) {
        // A plain top-level window (the sheet) is a frame, where Qt would call it a client area.
        if (auto* pWidget = qobject_cast<QWidget*>(pObject); pWidget && pWidget->windowType() == Qt::Window)
            return new QAccessibleWidget(pWidget, QAccessible::Window);
    }
    return nullptr;
}

} // namespace

void CAccessibleFactory::Install()
{
    static const bool bInstalled = [] {
        QAccessible::installFactory(&CreateInterface);
        return true;
    }();
    Q_UNUSED(bInstalled);
}

} // namespace platform
