#include "platform/win/PropertySheet.h"

#include "platform/win/AccessibleFactory.h"
#include "platform/win/ContrastStyle.h"
#include "platform/win/DialogBuilder.h"
#include "platform/win/PropertyPage.h"
#include "platform/win/ResourceRegistry.h"
#include "platform/win/SheetKeys.h"
#include "platform/win/SheetTabBar.h"

#include <QCloseEvent>
#include <QApplication>
#include <QMoveEvent>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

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
    new CSheetKeys(pWindow, [this](int nStep) { SelectNeighbour(nStep); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* pNow) { OnFocusChanged(pNow); });
    ShowStartPage();
    FitOnScreen(pWindow);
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
    pLayout->setContentsMargins(nMargin, nMargin, nMargin, nMargin);
    pLayout->setSpacing(0);

    m_pTabBar = new CSheetTabBar(pWindow);
    CContrastStyle::Apply(m_pTabBar);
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
    // The tab row stays in view; only the pages scroll, and only where the screen is smaller than they are.
    m_pScroll = new QScrollArea(pWindow);
    m_pScroll->setFrameShape(QFrame::NoFrame);
    m_pScroll->setWidget(m_pStack);
    pLayout->addWidget(m_pTabBar);
    pLayout->addWidget(m_pScroll, 1);
    m_fullSize = QSize(std::max(m_pTabBar->sizeHint().width(), m_pStack->width()),
                       m_pTabBar->sizeHint().height() + m_pStack->height())
        + QSize(2 * nMargin, 2 * nMargin);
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
    // The focus enters the new page only once the page has shown its values, so that a screen reader
    // reads the field as it now stands; on the tab row it stays there. A page that refuses hands it on
    // to the page the sheet goes back to, also when its message box gave it to the tab row meanwhile.
    QWidget* pFocus = GetSafeHwnd()->focusWidget();
    const bool bFocusHandedOn = std::exchange(m_bFocusToPage, false);
    const bool bFocusOnPage = bFocusHandedOn || !pFocus || m_pStack->isAncestorOf(pFocus);
    if (pFocus && bFocusOnPage)
        pFocus->clearFocus();
    m_nActivePage = nPage;
    m_pStack->setCurrentWidget(pPage->GetSafeHwnd());
    {
        const QSignalBlocker blocker(m_pTabBar);
        m_pTabBar->setCurrentIndex(nPage);
    }
    pPage->OnSetActive();
    if (bFocusOnPage && m_nActivePage == nPage) {
        if (m_nPendingChanges == 0)
            FocusFirstControl(pPage->GetSafeHwnd());
        else
            m_bFocusToPage = true;
    }
    return true;
}

void CPropertySheet::FocusFirstControl(QWidget* pPageWindow)
{
    // The first control in tab order, as a dialog puts the focus when it comes up.
    for (QWidget* pWidget = pPageWindow->nextInFocusChain(); pWidget != pPageWindow;
         pWidget = pWidget->nextInFocusChain()) {
        if ((pWidget->focusPolicy() & Qt::TabFocus) && pWidget->isEnabled() && pWidget->isVisibleTo(pPageWindow)
            && pPageWindow->isAncestorOf(pWidget)) {
            // Not as the Tab key would, which selects a field's text before its focus is told.
            pWidget->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void CPropertySheet::PostSetCurSel(int nPage)
{
    ++m_nPendingChanges;
    QMetaObject::invokeMethod(
        this,
        [this, nPage] {
            --m_nPendingChanges;
            SetActivePage(nPage);
        },
        Qt::QueuedConnection);
}

void CPropertySheet::OnTabBarChanged(int nIndex)
{
    // A press from outside the bar's own events (an assistive technology) returns at once: its caller
    // would wait through the protocol's message boxes otherwise. Until the pages have answered, the bar
    // shows the current page.
    if (m_pTabBar->TakeOwnChange()) {
        if (!SetActivePage(nIndex))
            ShowActiveTab();
    } else {
        ShowActiveTab();
        PostSetCurSel(nIndex);
    }
}

void CPropertySheet::ShowActiveTab()
{
    const QSignalBlocker blocker(m_pTabBar);
    m_pTabBar->setCurrentIndex(m_nActivePage);
}

void CPropertySheet::SelectNeighbour(int nStep)
{
    const int nCount = GetPageCount();
    SetActivePage((m_nActivePage + nStep + nCount) % nCount);
}

void CPropertySheet::FitOnScreen(QWidget* pWindow)
{
    const QScreen* pScreen = pWindow->screen() ? pWindow->screen() : QGuiApplication::primaryScreen();
    if (!pScreen)
        return;
    const QRect rcArea = pScreen->availableGeometry();
    // The frame is known once the window manager has framed the window; until then it adds nothing.
    m_frame = pWindow->frameGeometry().size() - pWindow->size();
    const QSize room = rcArea.size() - m_frame;
    // Pages that scroll up and down take the scroll bar's width beside them, not from their own.
    QSize size = m_fullSize;
    if (size.height() > room.height())
        size.rwidth() += pWindow->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_pScroll);
    pWindow->setMaximumSize(size);
    pWindow->resize(size.boundedTo(room));
    QRect rcFrame(QPoint(), pWindow->size() + m_frame);
    rcFrame.moveCenter(rcArea.center());
    // The title bar and the tab row stay on the screen, also where the window is wider or taller.
    rcFrame.moveTopLeft(QPoint(std::max(rcFrame.left(), rcArea.left()), std::max(rcFrame.top(), rcArea.top())));
    pWindow->move(rcFrame.topLeft());
}

void CPropertySheet::OnFocusChanged(QWidget* pNow)
{
    // A control the keyboard reaches is scrolled into view, as a dialog too large for the screen does.
    if (m_pScroll && pNow && m_pStack->isAncestorOf(pNow))
        m_pScroll->ensureWidgetVisible(pNow);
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
        // The window manager has framed the window since it was placed: it is placed again with its frame.
        if (QWidget* pWindow = GetSafeHwnd(); pWindow->frameGeometry().size() - pWindow->size() != m_frame)
            FitOnScreen(pWindow);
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
    m_pScroll = nullptr;
    m_pageSize = QSize();
}

} // namespace platform
