#include "app/MainDialog.h"

#include "pages/play/PlayPage.h"

#include <QTabBar>

CMainDialog::CMainDialog(const QString& strCaption, platform::CWnd* pParentWnd, platform::UINT iSelectPage)
    : CPropertySheet(strCaption, pParentWnd, iSelectPage)
    , m_bAdapterTested(false)
    , m_bChannelFound(false)
{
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
    if (GetActiveIndex() == 2)
        static_cast<CPlayPage*>(GetActivePage())->m_bRepainted = true;
}
