#include "platform/win/FrameWnd.h"

#include "platform/win/ResourceRegistry.h"
#include "platform/win/WinApp.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>

namespace platform {

namespace {
void AddMenuItems(QMenu* pMenu, const std::vector<MenuItem>& items, CFrameWnd* pFrame)
{
    for (const MenuItem& item : items) {
        if (!item.items.empty()) {
            AddMenuItems(pMenu->addMenu(item.strText), item.items, pFrame);
            continue;
        }
        const UINT nID = item.nID;
        QObject::connect(pMenu->addAction(item.strText), &QAction::triggered, pFrame,
                         [pFrame, nID] { pFrame->OnCmdMsg(nID); });
    }
}
} // namespace

bool CFrameWnd::LoadFrame(UINT nIDResource)
{
    if (GetSafeHwnd())
        return false;
    auto* pWindow = new QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                 | Qt::WindowSystemMenuHint);
    pWindow->setWindowTitle(AfxLoadString(nIDResource));
    pWindow->setWindowIcon(CResourceRegistry::Instance().LoadIcon(nIDResource));
    // The frame is never shown, and Qt's menu bar loads every image plugin of the system as it is
    // made: built once the event loop runs, the menu costs the sheet nothing on its way to the screen.
    QTimer::singleShot(0, pWindow, [this, pWindow, nIDResource] { CreateMenu(pWindow, nIDResource); });
    CreateAccelerators(pWindow, nIDResource);
    SubclassWindow(pWindow);
    if (OnCreate() == -1) {
        DestroyWindow();
        return false;
    }
    return true;
}

QMainWindow* CFrameWnd::GetFrameWindow() const
{
    return qobject_cast<QMainWindow*>(GetSafeHwnd());
}

void CFrameWnd::CreateMenu(QMainWindow* pWindow, UINT nIDResource)
{
    if (const std::vector<MenuItem>* pMenu = CResourceRegistry::Instance().FindMenu(nIDResource)) {
        for (const MenuItem& popup : *pMenu)
            AddMenuItems(pWindow->menuBar()->addMenu(popup.strText), popup.items, this);
    }
}

void CFrameWnd::CreateAccelerators(QMainWindow* pWindow, UINT nIDResource)
{
    const std::vector<Accelerator>* pTable = CResourceRegistry::Instance().FindAccelerators(nIDResource);
    if (!pTable)
        return;
    for (const Accelerator& accel : *pTable) {
        const UINT nID = accel.nID;
        auto* pShortcut = new QShortcut(accel.key, pWindow);
        connect(pShortcut, &QShortcut::activated, this, [this, nID] { OnCmdMsg(nID); });
    }
}

bool CFrameWnd::OnCmdMsg(UINT nID)
{
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->OnCmdMsg(nID);
}

int CFrameWnd::OnCreate()
{
    return 0;
}

void CFrameWnd::OnSetFocus()
{
}

bool CFrameWnd::WindowProc(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::FocusIn)
        OnSetFocus();
    return false;
}

void CFrameWnd::PostNcDestroy()
{
    CWinThread* pThread = AfxGetThread();
    if (pThread->m_pMainWnd == this) {
        pThread->m_pMainWnd = nullptr;
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    }
    // Deleted once the current event is done with it, at the latest when the event loop ends.
    deleteLater();
}

} // namespace platform
