#include "platform/win/AccessibleFactory.h"

#include "platform/win/Announcer.h"
#include "platform/win/SheetTabBar.h"
#include "platform/win/UpDownControl.h"
#include "platform/win/Wnd.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QStyle>

#include <algorithm>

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

// A one-line field as a screen reader reads it: its text, the caret and the selection, the whole line one
// run of attributes, as a screen reader splits the line along the runs. A read-only field can be read,
// selected and copied, but not changed.
class CLineEditAccessible : public QAccessibleWidget, public QAccessibleTextInterface, public QAccessibleEditableTextInterface {
public:
    CLineEditAccessible(QLineEdit* pEdit, QAccessible::Role role)
        : QAccessibleWidget(pEdit, role)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface && !Edit()->isReadOnly())
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Value ? Edit()->text() : QAccessibleWidget::text(type);
    }
    void setText(QAccessible::Text type, const QString& strText) override
    {
        if (type == QAccessible::Value && !Edit()->isReadOnly())
            Edit()->setText(strText);
        else
            QAccessibleWidget::setText(type, strText);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = Edit()->isReadOnly();
        state.editable = !Edit()->isReadOnly();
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

    // Changes as the user's own typing would make them, so that they come back as text events.
    void deleteText(int nStart, int nEnd) override { replaceText(nStart, nEnd, QString()); }
    void insertText(int nOffset, const QString& strText) override { replaceText(nOffset, nOffset, strText); }
    void replaceText(int nStart, int nEnd, const QString& strText) override
    {
        if (!Edit()->isReadOnly())
            Edit()->setText(Edit()->text().replace(nStart, nEnd - nStart, strText));
    }

protected:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
};

// The field an up-down control stands beside: a spin box whose value is the control's position, so that
// each step is read out as the new value.
class CSpinEditAccessible : public CLineEditAccessible, public QAccessibleValueInterface {
public:
    CSpinEditAccessible(QLineEdit* pEdit, CUpDownControl* pUpDown)
        : CLineEditAccessible(pEdit, QAccessible::SpinBox)
        , m_pUpDown(pUpDown)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return CLineEditAccessible::interface_cast(type);
    }
    // What the field holds, which is what the page reads back; nothing while it holds no number.
    QVariant currentValue() const override
    {
        bool bNumber = false;
        const int nValue = Edit()->text().toInt(&bNumber);
        return bNumber ? QVariant(nValue) : QVariant();
    }
    void setCurrentValue(const QVariant& value) override
    {
        if (m_pUpDown)
            m_pUpDown->SetPos(value.toInt());
    }
    QVariant maximumValue() const override
    {
        return m_pUpDown ? QVariant(std::max(m_pUpDown->GetLower(), m_pUpDown->GetUpper())) : QVariant();
    }
    QVariant minimumValue() const override
    {
        return m_pUpDown ? QVariant(std::min(m_pUpDown->GetLower(), m_pUpDown->GetUpper())) : QVariant();
    }
    QVariant minimumStepSize() const override { return 1; }

private:
    QPointer<CUpDownControl> m_pUpDown;
};

// One entry of a drop-down list; it has no widget of its own.
class CComboItemAccessible : public QAccessibleInterface {
public:
    CComboItemAccessible(QComboBox* pCombo, int nIndex)
        : m_pCombo(pCombo)
        , m_nIndex(nIndex)
    {
    }

    bool isValid() const override { return m_pCombo && m_nIndex < m_pCombo->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_pCombo ? m_pCombo->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_pCombo.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QString text(QAccessible::Text type) const override
    {
        return isValid() && type == QAccessible::Name ? m_pCombo->itemText(m_nIndex) : QString();
    }
    // The closed list shows only its current entry, in the field; the open one each entry in its popup.
    QRect rect() const override
    {
        if (!isValid())
            return {};
        if (IsOpen()) {
            const QRect rcItem = m_pCombo->view()->visualRect(m_pCombo->model()->index(m_nIndex, 0));
            return QRect(m_pCombo->view()->viewport()->mapToGlobal(rcItem.topLeft()), rcItem.size());
        }
        if (m_pCombo->currentIndex() != m_nIndex)
            return {};
        return QRect(m_pCombo->mapToGlobal(QPoint(0, 0)), m_pCombo->size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const bool bCurrent = m_pCombo->currentIndex() == m_nIndex;
        const bool bOpen = IsOpen();
        // While the list is open, the focus is on the entry the user has moved to in it.
        const bool bFocusHere = bOpen ? m_pCombo->view()->currentIndex().row() == m_nIndex : bCurrent && m_pCombo->hasFocus();
        state.selectable = true;
        state.selected = bOpen ? bFocusHere : bCurrent;
        state.focusable = true;
        state.focused = bFocusHere;
        state.invisible = !bOpen && !bCurrent;
        return state;
    }

private:
    bool IsOpen() const { return m_pCombo->view() && m_pCombo->view()->isVisible(); }

    QPointer<QComboBox> m_pCombo;
    int m_nIndex;
};

// A drop-down list read as the field shows it: its label, then the chosen entry, which a screen reader
// also hears as the choice moves.
class CComboBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit CComboBoxAccessible(QComboBox* pCombo)
        : QAccessibleWidget(pCombo, QAccessible::ComboBox)
    {
    }
    ~CComboBoxAccessible() override
    {
        for (const auto& [nIndex, id] : m_items)
            QAccessible::deleteAccessibleInterface(id);
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Value ? Combo()->currentText() : QAccessibleWidget::text(type);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = Combo()->view() && Combo()->view()->isVisible();
        return state;
    }
    int childCount() const override { return Combo()->count(); }
    QAccessibleInterface* child(int nIndex) const override
    {
        if (nIndex < 0 || nIndex >= childCount())
            return nullptr;
        if (const auto it = m_items.find(nIndex); it != m_items.end())
            return QAccessible::accessibleInterface(it->second);
        auto* pItem = new CComboItemAccessible(Combo(), nIndex);
        m_items[nIndex] = QAccessible::registerAccessibleInterface(pItem);
        return pItem;
    }
    int indexOfChild(const QAccessibleInterface* pChild) const override
    {
        for (const auto& [nIndex, id] : m_items) {
            if (QAccessible::accessibleInterface(id) == pChild)
                return nIndex;
        }
        return -1;
    }
    QStringList actionNames() const override { return {QAccessibleActionInterface::showMenuAction()}; }
    void doAction(const QString& strAction) override
    {
        if (strAction == QAccessibleActionInterface::showMenuAction())
            Combo()->showPopup();
    }

    // The chosen entry as text, which is what the closed field shows.
    void selection(int, int* pnStart, int* pnEnd) const override { *pnStart = *pnEnd = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int nStart, int nEnd) const override { return Combo()->currentText().mid(nStart, nEnd - nStart); }
    int characterCount() const override { return static_cast<int>(Combo()->currentText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* pnStart, int* pnEnd) const override
    {
        *pnStart = 0;
        *pnEnd = characterCount();
        return {};
    }

private:
    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }

    mutable std::map<int, QAccessible::Id> m_items;
};

// Qt asks once per object and class, from the object's own class up to QObject.
QAccessibleInterface* CreateInterface(const QString& strClass, QObject* pObject)
{
    if (strClass == QLatin1String("QTabBar")) {
        if (auto* pBar = dynamic_cast<CSheetTabBar*>(pObject))
            return new CTabBarAccessible(pBar);
    } else if (strClass == QLatin1String("QLineEdit")) {
        // An up-down control names its buddy before anyone asks (the buddy's account is made anew when
        // it changes).
        auto* pEdit = qobject_cast<QLineEdit*>(pObject);
        if (CUpDownControl* pUpDown = CUpDownControl::OfBuddy(pEdit))
            return new CSpinEditAccessible(pEdit, pUpDown);
        if (pEdit)
            return new CLineEditAccessible(pEdit, QAccessible::EditableText);
    } else if (strClass == QLatin1String("QComboBox")) {
        if (auto* pCombo = qobject_cast<QComboBox*>(pObject))
            return new CComboBoxAccessible(pCombo);
    } else if (strClass == QLatin1String("QStackedWidget")) {
        // The sheet's page area only holds the pages; each page is named itself.
        if (auto* pStack = qobject_cast<QStackedWidget*>(pObject))
            return new QAccessibleWidget(pStack, QAccessible::Client);
    } else if (strClass == QLatin1String("QWidget")) {
        auto* pWidget = qobject_cast<QWidget*>(pObject);
        // A plain top-level window (the sheet) is a frame, where Qt would call it a client area.
        if (pWidget && pWidget->windowType() == Qt::Window)
            return new QAccessibleWidget(pWidget, QAccessible::Window);
        // A page of the sheet, named by its tab, so that entering it says which page it is.
        if (pWidget && qobject_cast<QStackedWidget*>(pWidget->parentWidget()))
            return new QAccessibleWidget(pWidget, QAccessible::PropertyPage);
        if (CAnnouncer::IsNotice(pWidget))
            return new QAccessibleWidget(pWidget, QAccessible::Notification);
    }
    return nullptr;
}

QAccessible::UpdateHandler g_pNextHandler = nullptr;

// A field that is written while another control has the focus moves its caret too. A screen reader
// takes a caret that moves in the focused field for the focus itself, and by the time it reads the event
// the written field may have got the focus: it then moves its focus there without a word, and drops the
// field's real focus event as old news. A caret or selection is news only in the field with the focus.
bool IsAwayFromTheFocus(const QAccessibleEvent* pEvent)
{
    if (pEvent->type() != QAccessible::TextCaretMoved && pEvent->type() != QAccessible::TextSelectionChanged)
        return false;
    const auto* pWidget = qobject_cast<const QWidget*>(pEvent->object());
    return pWidget && !pWidget->hasFocus();
}

void TellUnlessAwayFromTheFocus(QAccessibleEvent* pEvent)
{
    if (IsAwayFromTheFocus(pEvent))
        return;
    if (g_pNextHandler) {
        g_pNextHandler(pEvent);
        return;
    }
    // Qt's own way, to the platform's bridge, is taken while no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(pEvent);
    QAccessible::installUpdateHandler(&TellUnlessAwayFromTheFocus);
}

} // namespace

namespace {

void TellFocusedEntry(QComboBox* pCombo, int nIndex)
{
    if (nIndex < 0)
        return;
    QAccessibleEvent event(pCombo, QAccessible::Focus);
    event.setChild(nIndex);
    QAccessible::updateAccessibility(&event);
}

// The list's popup is a window of its own, which a screen reader does not follow: while it is open, the
// entry the user moves to is told as the focused entry of the list in the sheet.
class CPopupTeller : public QObject {
public:
    explicit CPopupTeller(QComboBox* pCombo)
        : QObject(pCombo)
        , m_pCombo(pCombo)
    {
        pCombo->view()->installEventFilter(this);
        connect(pCombo->view()->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& index) {
                    if (m_pCombo->view()->isVisible())
                        TellFocusedEntry(m_pCombo, index.row());
                });
    }

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        // After the view's own focus, which Qt tells once the popup is up.
        if (pEvent->type() == QEvent::Show)
            QMetaObject::invokeMethod(this, [this] { TellFocusedEntry(m_pCombo, m_pCombo->view()->currentIndex().row()); },
                                      Qt::QueuedConnection);
        return false;
    }

private:
    QComboBox* m_pCombo;
};

} // namespace

void CAccessibleFactory::TellChoices(QComboBox* pCombo)
{
    // While the list has the focus, the focus is on its current entry, so the entry a choice moves to is
    // read out where the screen reader would read only the list's name.
    QObject::connect(pCombo, &QComboBox::currentIndexChanged, pCombo, [pCombo](int nIndex) {
        if (pCombo->hasFocus())
            TellFocusedEntry(pCombo, nIndex);
    });
    new CPopupTeller(pCombo);
}

void CAccessibleFactory::Install()
{
    static const bool bInstalled = [] {
        QAccessible::installFactory(&CreateInterface);
        return true;
    }();
    Q_UNUSED(bInstalled);
    // In front of whatever handles the events now, also one installed since the last call.
    if (const QAccessible::UpdateHandler pPrevious = QAccessible::installUpdateHandler(&TellUnlessAwayFromTheFocus);
        pPrevious != &TellUnlessAwayFromTheFocus)
        g_pNextHandler = pPrevious;
}

} // namespace platform
