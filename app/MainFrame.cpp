/*
 * Builds the client view, then the sheet with its pages, when the frame is created, and deletes
 * the sheet when the frame is destroyed. In between, the thread's active window points at the
 * sheet.
 */
#include "app/MainFrame.h"

#include "pages/MainDialog.h"
#include "platform/win/WinApp.h"

namespace {
constexpr int AFX_IDW_PANE_FIRST = 59648;
const QString kSheetCaption = QStringLiteral("Zeltafinder   Fernsehen aus der Steckdose, vom Zeltafinder-Team");
} // namespace

CMainFrame::CMainFrame()
    : m_pSheet(nullptr)
{
}

CMainFrame::~CMainFrame()
{
    delete m_pSheet;
}

int CMainFrame::OnCreate()
{
    if (CFrameWnd::OnCreate() == -1)
        return -1;
    if (!m_wndView.Create(this, AFX_IDW_PANE_FIRST))
        return -1;
    m_pSheet = new CMainDialog(kSheetCaption, this, kSettingsPage);
    // In the order of their indices (kSettingsPage to kFeedbackPage).
    m_pSheet->AddPage(&m_pageSettings);
    m_pSheet->AddPage(&m_pageScan);
    // This is the scan page's own list, not a copy; m_pageScan is declared before m_pagePlay and
    // so outlives it.
    m_pagePlay.m_pFiles = &m_pageScan.m_lstFiles;
    m_pSheet->AddPage(&m_pagePlay);
    m_pSheet->AddPage(&m_pageFeedback);
    if (!m_pSheet->Create())
        return -1;
    // Every message box from now on is owned by the sheet; the frame stays the main window.
    platform::AfxGetThread()->m_pActiveWnd = m_pSheet;
    return 0;
}

void CMainFrame::OnSetFocus()
{
    if (QWidget* pView = m_wndView.GetSafeHwnd())
        pView->setFocus();
}

bool CMainFrame::OnCmdMsg(platform::UINT nID)
{
    // The frame sees a command only when the view has not handled it.
    return m_wndView.OnCmdMsg(nID) || CFrameWnd::OnCmdMsg(nID);
}

void CMainFrame::OnDestroy()
{
    CFrameWnd::OnDestroy();
    platform::CWinThread* pThread = platform::AfxGetThread();
    // Cleared before the delete, so the thread keeps no dangling pointer.
    if (pThread->m_pActiveWnd == m_pSheet)
        pThread->m_pActiveWnd = nullptr;
    delete m_pSheet;
    // Makes the destructor's delete harmless.
    m_pSheet = nullptr;
}
