#include "platform/win/PropertySheet.h"

#include "platform/win/AccessibleFactory.h"
#include "platform/win/DialogBuilder.h"
#include "platform/win/PropertyPage.h"
#include "platform/win/ResourceRegistry.h"
#include "platform/win/SheetTabBar.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace platform {

CPropertySheet::CPropertySheet(const QString& strCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_pParentWnd(pParentWnd)
    , m_strCaption(strCaption)
    , m_nStartPage(iSelectPage)
{
}

CPropertySheet::~CPropertySheet()
{
    DestroyWindow();
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    pPage->SetSheet(this);
    m_pages.push_back(pPage);
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[static_cast<size_t>(nPage)] : nullptr;
}

bool CPropertySheet::Create()
{
    if (GetSafeHwnd() || m_pages.empty())
        return false;
    CAccessibleFactory::Install();
    QWidget* pWindow = CreateSheetWindow();
    CreateTabsAndPageArea(pWindow);
    SubclassWindow(pWindow);
    connect(m_pTabBar, &QTabBar::currentChanged, this, &CPropertySheet::OnTabBarChanged);
    CreateKeyboardShortcuts(pWindow);
    ShowStartPage();
    pWindow->adjustSize();
    CentreOnScreen(pWindow);
    pWindow->show();
    return true;
}

QWidget* CPropertySheet::CreateSheetWindow() const
{
    auto* pWindow = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                             | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                             | Qt::WindowContextHelpButtonHint);
    pWindow->setWindowTitle(m_strCaption);
    return pWindow;
}

void CPropertySheet::CreateTabsAndPageArea(QWidget* pWindow)
{
    const CDialogBuilder builder(pWindow->font());
    const int nMargin = builder.MapDialogRect(7, 7, 0, 0).x();
    auto* pLayout = new QVBoxLayout(pWindow);
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
    pLayout->setContentsMargins(nMargin, nMargin, nMargin, nMargin);
    pLayout->setSpacing(0);

    m_pTabBar = new CSheetTabBar(pWindow);
    m_pTabBar->setExpanding(false);
    m_pTabBar->setDrawBase(false);
    m_pStack = new QStackedWidget(pWindow);
    m_pStack->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    for (CPropertyPage* pPage : m_pages) {
        m_pTabBar->addTab(pPage->GetCaption());
        if (const DialogTemplate* pTemplate = CResourceRegistry::Instance().FindDialog(pPage->GetTemplateID()))
            m_pageSize = m_pageSize.expandedTo(builder.DialogSize(*pTemplate));
    }
    const int nFrame = m_pStack->frameWidth();
    m_pStack->setFixedSize(m_pageSize + QSize(2 * nFrame, 2 * nFrame));
    pLayout->addWidget(m_pTabBar);
    pLayout->addWidget(m_pStack);
}

void CPropertySheet::ShowStartPage()
{
    {
        // The bar shows the start page before any page is asked.
        const QSignalBlocker blocker(m_pTabBar);
        m_pTabBar->setCurrentIndex(static_cast<int>(m_nStartPage));
    }
    SetActivePage(static_cast<int>(m_nStartPage));
}

bool CPropertySheet::SetActivePage(int nPage)
{
    CPropertyPage* pPage = GetPage(nPage);
    if (!pPage || !GetSafeHwnd())
        return false;
    if (nPage == m_nActivePage)
        return true;
    if (CPropertyPage* pCurrent = GetActivePage(); pCurrent && !pCurrent->OnKillActive())
        return false;
    if (!pPage->GetSafeHwnd()) {
        if (!pPage->CreatePage(m_pStack))
            return false;
        m_pStack->addWidget(pPage->GetSafeHwnd());
    }
    m_nActivePage = nPage;
    m_pStack->setCurrentWidget(pPage->GetSafeHwnd());
    {
        const QSignalBlocker blocker(m_pTabBar);
        m_pTabBar->setCurrentIndex(nPage);
    }
    pPage->OnSetActive();
    return true;
}

void CPropertySheet::PostSetCurSel(int nPage)
{
    QMetaObject::invokeMethod(this, [this, nPage] { SetActivePage(nPage); }, Qt::QueuedConnection);
}

void CPropertySheet::OnTabBarChanged(int nIndex)
{
    // The bar has moved on its own; it follows the pages' answer instead.
    {
        const QSignalBlocker blocker(m_pTabBar);
        m_pTabBar->setCurrentIndex(m_nActivePage);
    }
    // A press from outside the bar's own events (an assistive technology) returns at once: its caller
    // would wait through the protocol's message boxes otherwise.
    if (m_pTabBar->TakeOwnChange())
        SetActivePage(nIndex);
    else
        PostSetCurSel(nIndex);
}

void CPropertySheet::SelectNeighbour(int nStep)
{
    const int nCount = GetPageCount();
    SetActivePage((m_nActivePage + nStep + nCount) % nCount);
}

void CPropertySheet::CreateKeyboardShortcuts(QWidget* pWindow)
{
    const auto bind = [this, pWindow](QKeyCombination key, int nStep) {
        auto* pShortcut = new QShortcut(QKeySequence(key), pWindow);
        connect(pShortcut, &QShortcut::activated, this, [this, nStep] { SelectNeighbour(nStep); });
    };
    bind(Qt::CTRL | Qt::Key_Tab, +1);
    bind(Qt::CTRL | Qt::Key_PageDown, +1);
    bind(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1);
    bind(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1);
    bind(Qt::CTRL | Qt::Key_Backtab, -1);
    bind(Qt::CTRL | Qt::Key_PageUp, -1);
}

void CPropertySheet::CentreOnScreen(QWidget* pWindow)
{
    const QScreen* pScreen = pWindow->screen() ? pWindow->screen() : QGuiApplication::primaryScreen();
    if (!pScreen)
        return;
    QRect frame = pWindow->frameGeometry();
    frame.moveCenter(pScreen->availableGeometry().center());
    pWindow->move(frame.topLeft());
}

void CPropertySheet::OnClose()
{
    DestroyWindow();
}

void CPropertySheet::OnMove(int, int)
{
}

bool CPropertySheet::WindowProc(QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::Close:
        // The window goes after the event has been delivered, never inside it.
        pEvent->ignore();
        QMetaObject::invokeMethod(this, &CPropertySheet::OnClose, Qt::QueuedConnection);
        return true;
    case QEvent::Move: {
        const QPoint pos = static_cast<QMoveEvent*>(pEvent)->pos();
        OnMove(pos.x(), pos.y());
        return false;
    }
    default:
        return false;
    }
}

void CPropertySheet::OnDestroy()
{
    m_nActivePage = -1;
    m_pTabBar = nullptr;
    m_pStack = nullptr;
    m_pageSize = QSize();
}

} // namespace platform
