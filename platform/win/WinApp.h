#pragma once
// The application and its user-interface thread as the program sees them:
// the main window (whose end ends the program) and the active main window
// (which owns every message box).
#include "platform/base/Types.h"

#include <QMetaObject>

#include <memory>

class QTranslator;

namespace platform {

class CWnd;

class CWinThread {
public:
    virtual ~CWinThread() = default;
    CWnd* GetMainWnd() const { return m_pActiveWnd ? m_pActiveWnd : m_pMainWnd; }

    CWnd* m_pMainWnd = nullptr;
    CWnd* m_pActiveWnd = nullptr;
};

class CWinApp : public CWinThread {
public:
    CWinApp();
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Loads Qt's German texts: the program speaks German only, whatever the locale. What the
    // program leaves on the clipboard is kept once its event loop has ended.
    virtual bool InitInstance();
    // The application's share of command routing; true when handled.
    virtual bool OnCmdMsg(UINT nID);

protected:
    // Closing the main window ends the program.
    void OnAppExit();

private:
    std::unique_ptr<QTranslator> m_pQtTexts; // installed while the application lives
    QMetaObject::Connection m_connKeepClipboard;
};

CWinApp* AfxGetApp();
// The running application, or the thread state of a program that has none (tests).
CWinThread* AfxGetThread();
CWnd* AfxGetMainWnd();

} // namespace platform
