/*
 * Puts an empty sunken panel into the main window as its central widget and handles that panel's
 * paint events by drawing nothing.
 */
#include "app/ClientView.h"

#include "platform/win/FrameWnd.h"

#include <QEvent>
#include <QFrame>
#include <QMainWindow>

bool CClientView::Create(platform::CWnd* pParent, int nID)
{
    // A null parent and a window that is no QMainWindow both end in false here, before a panel is
    // allocated.
    auto* pFrame = qobject_cast<QMainWindow*>(pParent ? pParent->GetSafeHwnd() : nullptr);
    if (!pFrame)
        return false;
    auto* pView = new QFrame(pFrame);
    pView->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    pView->setBackgroundRole(QPalette::Base);
    pView->setAutoFillBackground(true);
    platform::SetDlgCtrlID(pView, nID);
    pFrame->setCentralWidget(pView); // the frame's layout gives it the whole client area
    return SubclassWindow(pView);
}

bool CClientView::WindowProc(QEvent* pEvent)
{
    if (pEvent->type() != QEvent::Paint)
        return false;
    OnPaint();
    return true;
}

void CClientView::OnPaint()
{
}
