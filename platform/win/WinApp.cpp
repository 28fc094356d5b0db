/*
 * Makes the application object reachable through a global pointer and ties the clipboard and Qt's
 * translated texts to its life. The constructor installs the clipboard and the destructor removes
 * it; InitInstance, which needs a QCoreApplication, loads the texts and arranges for the clipboard
 * to be kept at quit. The exit command goes to the main window's OnClose.
 */
#include "platform/win/WinApp.h"

#include "platform/win/ClipboardKeeper.h"
#include "platform/win/QtClipboard.h"
#include "platform/win/Wnd.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

namespace {
CWinApp* g_pApp = nullptr;
}

CWinApp::CWinApp()
{
    g_pApp = this;
    InstallClipboard(std::make_unique<CQtClipboard>());
}

CWinApp::~CWinApp()
{
    QObject::disconnect(m_connKeepClipboard);
    InstallClipboard(nullptr);
    if (g_pApp == this)
        g_pApp = nullptr;
}

bool CWinApp::InitInstance()
{
    // Context menus and standard buttons of Qt's widgets; a system without the translations stays English.
    m_pQtTexts = std::make_unique<QTranslator>();
    if (m_pQtTexts->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(m_pQtTexts.get());
    // A repeated InitInstance would otherwise connect KeepAfterExit twice.
    QObject::disconnect(m_connKeepClipboard);
    m_connKeepClipboard = QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                                           &CClipboardKeeper::KeepAfterExit);
    return true;
}

bool CWinApp::OnCmdMsg(UINT nID)
{
    if (nID != ID_APP_EXIT)
        return false;
    OnAppExit();
    return true;
}

void CWinApp::OnAppExit()
{
    if (m_pMainWnd)
        m_pMainWnd->OnClose();
}

CWinApp* AfxGetApp()
{
    return g_pApp;
}

CWinThread* AfxGetThread()
{
    // One shared object, so a main window stored in it is found again by AfxGetMainWnd.
    static CWinThread threadWithoutApp;
    return g_pApp ? static_cast<CWinThread*>(g_pApp) : &threadWithoutApp;
}

CWnd* AfxGetMainWnd()
{
    return AfxGetThread()->GetMainWnd();
}

} // namespace platform
