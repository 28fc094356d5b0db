#pragma once
// A modeless, top-level tabbed sheet. Every way of changing the page (a click
// on a tab, the keyboard, an assistive technology, a posted change) asks the
// current page first and may be refused by it.
#include "platform/win/SheetTabBar.h"
#include "platform/win/Wnd.h"

#include <vector>

class QScrollArea;
class QStackedWidget;

namespace platform {

class CPropertyPage;

class CPropertySheet : public CWnd {
    Q_OBJECT
public:
    CPropertySheet(const QString& strCaption, CWnd* pParentWnd, UINT iSelectPage);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* pPage);
    // Builds and shows the sheet, centred in the screen's work area and no larger than it, with the start
    // page active.
    bool Create();

    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    int GetActiveIndex() const { return m_nActivePage; }
    CPropertyPage* GetActivePage() const { return GetPage(m_nActivePage); }
    QTabBar* GetTabControl() const { return m_pTabBar; }

    // Changes the page now; false when the index is invalid or the current page refuses to go.
    bool SetActivePage(int nPage);
    // Changes the page once the current handler and any message box have returned.
    void PostSetCurSel(int nPage);

protected:
    void OnClose() override;
    virtual void OnMove(int x, int y);
    bool WindowProc(QEvent* pEvent) override;
    void OnDestroy() override;

    CWnd* m_pParentWnd;

private:
    QWidget* CreateSheetWindow() const;
    void CreateTabsAndPageArea(QWidget* pWindow);
    void ShowStartPage();
    void OnTabBarChanged(int nIndex);
    void ShowActiveTab();
    void SelectNeighbour(int nStep);
    static void FocusFirstControl(QWidget* pPageWindow);
    // Centres the window in the screen's work area, at most as large as the area, the whole frame in it.
    void FitOnScreen(QWidget* pWindow);
    void OnFocusChanged(QWidget* pNow);

    QString m_strCaption;
    UINT m_nStartPage;
    std::vector<CPropertyPage*> m_pages;
    int m_nActivePage = -1;
    int m_nPendingChanges = 0; // posted page changes not yet run
    bool m_bFocusToPage = false; // the page a posted change leads to takes the focus
    CSheetTabBar* m_pTabBar = nullptr;
    QStackedWidget* m_pStack = nullptr;
    QScrollArea* m_pScroll = nullptr; // holds the page area, which scrolls where the screen is too small
    QSize m_pageSize;                 // the largest page's, in the sheet's font
    QSize m_fullSize;                 // the sheet's with every page whole
    QSize m_frame;                    // what the window manager's frame adds, as last known
};

} // namespace platform
