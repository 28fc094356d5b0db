#include "pages/MainDialog.h"

#include "pages/play/PlayPage.h"
#include "pages/scan/ScanPage.h"
#include "platform/win/MessageBox.h"

CMainDialog::CMainDialog(const QString& strCaption, platform::CWnd* pParentWnd, platform::UINT iSelectPage)
    : CPropertySheet(strCaption, pParentWnd, iSelectPage)
    , m_bAdapterTested(false)
    , m_bChannelFound(false)
{
}

CMainDialog* CMainDialog::Of(const platform::CPropertyPage* pPage)
{
    return static_cast<CMainDialog*>(pPage->GetParent());
}

bool CMainDialog::RefuseActivation(const QString& strWarning, int nEarlierPage)
{
    platform::AfxMessageBox(strWarning, platform::MB_ICONWARNING);
    PostSetCurSel(nEarlierPage);
    return true;
}

CScanPage* CMainDialog::GetScanPage() const
{
    return static_cast<CScanPage*>(GetPage(kScanPage));
}

void CMainDialog::OnClose()
{
    CPropertySheet::OnClose();
    // The hidden frame's exit command ends the program.
    m_pParentWnd->PostCommand(platform::ID_APP_EXIT);
}

void CMainDialog::OnMove(int x, int y)
{
    CPropertySheet::OnMove(x, y);
    if (!GetTabControl())
        return;
    // The video was drawn anew where the sheet now stands: the old noise frame is gone from it.
    if (GetActiveIndex() == kPlayPage)
        static_cast<CPlayPage*>(GetActivePage())->m_bRepainted = true;
}
