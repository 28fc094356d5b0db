#include "app/WizardApp.h"

#include "app/MainFrame.h"
#include "app/StartCheck.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ResourceRegistry.h"
#include "res/resource.h"

#include <QApplication>

bool CWizardApp::InitInstance()
{
    CWinApp::InitInstance();
    // The program ends when the hidden frame goes, not when its last window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(platform::CResourceRegistry::Instance().LoadIcon(res::IDR_MAINFRAME));

    auto* pFrame = new CMainFrame;
    m_pMainWnd = pFrame;
    bool bPassed = false;
    {
        // The frame and the sheet are built while the media framework is checked, and come up
        // only once it has passed.
        CStartCheck check;
        pFrame->LoadFrame(res::IDR_MAINFRAME);
        bPassed = check.Passed();
    }
    if (bPassed)
        return true; // a frame that failed ends the program by itself
    // Nothing of the frame has reached the screen: it goes as if never made, and its end is not
    // the program's.
    if (m_pMainWnd) {
        m_pMainWnd = nullptr;
        pFrame->DestroyWindow();
        delete pFrame;
    }
    platform::AfxMessageBox(res::IDS_MEDIA_INIT_FAILED, platform::MB_OK);
    return false;
}
