/*
 * Sends both AfxMessageBox overloads through one replaceable service pointer, which starts at the
 * Qt boxes and is never null.
 */
#include "platform/win/MessageBox.h"

#include "platform/win/QtMessageBoxService.h"
#include "platform/win/ResourceRegistry.h"
#include "platform/win/WinApp.h"
#include "platform/win/Wnd.h"

namespace platform {

namespace {
CQtMessageBoxService g_qtService;
IMessageBoxService* g_pService = &g_qtService;
} // namespace

IMessageBoxService* SetMessageBoxService(IMessageBoxService* pService)
{
    IMessageBoxService* pPrevious = g_pService;
    // A service passed in is not owned here and must outlive its installation; null becomes the
    // built-in one.
    g_pService = pService ? pService : &g_qtService;
    return pPrevious;
}

int AfxMessageBox(const QString& strText, UINT nType)
{
    CWnd* pOwner = AfxGetMainWnd();
    return g_pService->Show(pOwner ? pOwner->GetSafeHwnd() : nullptr,
                            AfxLoadString(AFX_IDS_APP_TITLE), strText, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType)
{
    return AfxMessageBox(AfxLoadString(nIDPrompt), nType);
}

} // namespace platform
