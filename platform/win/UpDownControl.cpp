#include "platform/win/UpDownControl.h"

#include "platform/win/DataExchange.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

namespace {
constexpr const char* kUpDownProperty = "zfUpDown";

// A screen reader announces each arrow by what it does, in Qt's own words for the action (and so in
// the language of Qt's loaded texts), as an arrow shows no text of its own.
QToolButton* MakeArrow(Qt::ArrowType arrow, const char* pszAction, QWidget* pParent)
{
    auto* pButton = new QToolButton(pParent);
    pButton->setAccessibleName(QCoreApplication::translate("QAccessibleActionInterface", pszAction));
    pButton->setArrowType(arrow);
    pButton->setAutoRepeat(true);
    pButton->setFocusPolicy(Qt::NoFocus);
    pButton->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return pButton;
}
} // namespace

CUpDownControl::CUpDownControl(bool bSetBuddyInt, bool bArrowKeys, QWidget* pParent)
    : QWidget(pParent)
    , m_bSetBuddyInt(bSetBuddyInt)
    , m_bArrowKeys(bArrowKeys)
    , m_pUp(MakeArrow(Qt::UpArrow, "Increase", this))
    , m_pDown(MakeArrow(Qt::DownArrow, "Decrease", this))
{
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    pLayout->addWidget(m_pUp);
    pLayout->addWidget(m_pDown);
    connect(m_pUp, &QToolButton::clicked, this, [this] { Step(+1); });
    connect(m_pDown, &QToolButton::clicked, this, [this] { Step(-1); });
}

void CUpDownControl::SetRange(int nLower, int nUpper)
{
    m_nLower = nLower;
    m_nUpper = nUpper;
}

void CUpDownControl::SetPos(int nPos)
{
    m_nPos = Clamp(nPos);
    ShowInBuddy();
}

int CUpDownControl::GetPos() const
{
    // The buddy may have been typed into since the last step.
    if (m_bSetBuddyInt && m_pBuddy) {
        if (std::optional<int> typed = ParseDialogInt(m_pBuddy->text()))
            return *typed;
    }
    return m_nPos;
}

void CUpDownControl::SetBuddy(QLineEdit* pBuddy)
{
    if (m_pBuddy) {
        m_pBuddy->removeEventFilter(this);
        Mark(m_pBuddy, nullptr);
    }
    m_pBuddy = pBuddy;
    if (m_pBuddy) {
        Mark(m_pBuddy, this);
        if (m_bArrowKeys)
            m_pBuddy->installEventFilter(this);
    }
}

CUpDownControl* CUpDownControl::OfBuddy(const QLineEdit* pEdit)
{
    return pEdit ? qobject_cast<CUpDownControl*>(pEdit->property(kUpDownProperty).value<QObject*>()) : nullptr;
}

void CUpDownControl::Mark(QLineEdit* pEdit, CUpDownControl* pUpDown)
{
    pEdit->setProperty(kUpDownProperty, QVariant::fromValue(static_cast<QObject*>(pUpDown)));
    // A screen reader's account of the field was made for what it was; the next one is made for what it is.
    if (QAccessibleInterface* pInterface = QAccessible::queryAccessibleInterface(pEdit))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(pInterface));
}

void CUpDownControl::Step(int nDelta)
{
    m_nPos = Clamp(GetPos() + nDelta);
    ShowInBuddy();
    // Read out as the field's new value, as a spin box's step is.
    if (m_pBuddy) {
        QAccessibleValueChangeEvent event(m_pBuddy, m_nPos);
        QAccessible::updateAccessibility(&event);
    }
    emit PositionChanged(m_nPos);
}

bool CUpDownControl::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The event type first: the buddy also sends events while it is being destroyed.
    if (pEvent->type() == QEvent::KeyPress && pWatched == m_pBuddy) {
        const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
        if (nKey == Qt::Key_Up || nKey == Qt::Key_Down) {
            Step(nKey == Qt::Key_Up ? +1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

int CUpDownControl::Clamp(int nPos) const
{
    return std::clamp(nPos, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
}

void CUpDownControl::ShowInBuddy()
{
    // Plain digits: a grouped "1.000" would read back as 1.
    if (m_bSetBuddyInt && m_pBuddy)
        m_pBuddy->setText(QString::number(m_nPos));
}

} // namespace platform
