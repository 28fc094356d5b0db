#include "app/WizardApp.h"

#include "app/MainFrame.h"
#include "platform/player/MediaFramework.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ResourceRegistry.h"
#include "res/resource.h"

#include <QApplication>

bool CWizardApp::InitInstance()
{
    CWinApp::InitInstance();
    if (!platform::InitMediaFramework()) {
        platform::AfxMessageBox(res::IDS_MEDIA_INIT_FAILED, platform::MB_OK);
        return false;
    }
    // The program ends when the hidden frame goes, not when its last window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(platform::CResourceRegistry::Instance().LoadIcon(res::IDR_MAINFRAME));

    auto* pFrame = new CMainFrame;
    m_pMainWnd = pFrame;
    pFrame->LoadFrame(res::IDR_MAINFRAME); // a frame that fails ends the program by itself
    return true;
}
