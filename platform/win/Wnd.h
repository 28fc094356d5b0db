#pragma once
// CWnd: a C++ object that refers to a window (a QWidget) it may or may not own,
// as the pages expect of a window class: the object outlives its window, can
// attach to a control of a dialog and take over its events, and runs timers by id.
#include "platform/base/Types.h"
#include "platform/win/DialogTemplate.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QTimer;

namespace platform {

class CDC;
class COleControl;

// A window as the services that take one see it.
using HWND = QWidget*;

// Control ids live on the widgets, as a dialog's child window ids do.
void SetDlgCtrlID(QWidget* pWidget, int nID);
int GetDlgCtrlID(const QWidget* pWidget);              // 0 when the widget has none
QWidget* FindDlgItem(const QWidget* pDialog, int nID); // a child of the dialog, first in creation order
// What a screen reader says for a control's text: the text without its mnemonic marks.
QString SpokenText(QString strText);
// True while the handle names a live window; a handle kept past its window's end is no longer one.
bool IsWindow(const QWidget* hWnd);

class CWnd : public QObject {
    Q_OBJECT
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    QWidget* GetSafeHwnd() const { return m_hWnd; }

    // Refers to the window without taking over its events.
    bool Attach(QWidget* hWnd);
    // Forgets the window; the window itself is left alone.
    QWidget* Detach();
    // Binds to a dialog's control: attaches to it and, for an embedded control, keeps it as the control
    // site, which stays when the window is detached (so data exchange does not bind it again).
    bool AttachControl(QWidget* hWnd);
    // The embedded control this object was bound to, or nullptr.
    COleControl* GetControlUnknown() const;
    // Attaches to the window and routes its events to WindowProc.
    bool SubclassWindow(QWidget* hWnd);
    // Attaches to the dialog's control nID and routes its events to WindowProc.
    bool SubclassDlgItem(int nID, CWnd* pParent);
    // Destroys the window this object refers to; the object stays (unless PostNcDestroy deletes it).
    bool DestroyWindow();

    // The dialog's control nID, through an object of this window's (valid until the control goes or this
    // window is detached); nullptr when there is no such control.
    CWnd* GetDlgItem(int nID) const;
    void EnableWindow(bool bEnable);
    bool IsWindowEnabled() const;
    // A control's text, a group box's title, else the window's title. A control that a screen reader
    // names by its text is named by the new text.
    void SetWindowText(const QString& strText);
    QString GetWindowText() const;
    // What a screen reader calls the window, where its text means nothing read aloud, and what it says
    // of it beyond the name.
    void SetAccessibleName(const QString& strName);
    void SetAccessibleDescription(const QString& strDescription);
    // The area inside the window's frame, in the window's coordinates.
    QRect GetClientRect() const;
    void Invalidate();

    // The context of the client area, owned by this object until ReleaseDC (or its own end);
    // nullptr when there is no window.
    CDC* GetDC();
    // 1 when the context was one of this object's and is released, else 0.
    int ReleaseDC(CDC* pDC);

    // Window timers: an id that runs is restarted; 0 when there is no window.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse);
    bool KillTimer(UINT_PTR nIDEvent);

    // A command, handled at once (true when someone handled it) or after the current event.
    virtual bool OnCmdMsg(UINT nID);
    void PostCommand(UINT nID);
    // The user asks to close the window; by default it is destroyed.
    virtual void OnClose();

protected:
    // Message-map entries: a notification of the dialog's control nID runs a handler of this window.
    template <class T>
    void ON_BN_CLICKED(int nID, void (T::*pfnHandler)())
    {
        BindNotification(nID, ControlNotification::Clicked, Handler(pfnHandler));
    }
    template <class T>
    void ON_EN_CHANGE(int nID, void (T::*pfnHandler)())
    {
        BindNotification(nID, ControlNotification::Changed, Handler(pfnHandler));
    }
    template <class T>
    void ON_CBN_SELCHANGE(int nID, void (T::*pfnHandler)())
    {
        BindNotification(nID, ControlNotification::SelChange, Handler(pfnHandler));
    }
    // Every scroll step of every trackbar of the dialog, with its code, position and the trackbar.
    template <class T>
    void ON_WM_HSCROLL(void (T::*pfnHandler)(UINT nSBCode, UINT nPos, CWnd* pScrollBar))
    {
        BindScroll([pThis = static_cast<T*>(this), pfnHandler](UINT nSBCode, UINT nPos, CWnd* pScrollBar) {
            (pThis->*pfnHandler)(nSBCode, nPos, pScrollBar);
        });
    }

    virtual void OnTimer(UINT_PTR nIDEvent);
    // Events of a subclassed window; true when handled (the control's own handling is skipped).
    virtual bool WindowProc(QEvent* pEvent);
    // The control's own handling of an event, for a WindowProc that adds to it.
    bool Default(QEvent* pEvent);
    // The window is going away; the object stays.
    virtual void OnDestroy();
    // The window is gone; the last thing that happens to it, so an object may delete itself here.
    virtual void PostNcDestroy();

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    template <class T>
    std::function<void()> Handler(void (T::*pfnHandler)())
    {
        return [pThis = static_cast<T*>(this), pfnHandler] { (pThis->*pfnHandler)(); };
    }
    void BindNotification(int nID, ControlNotification code, std::function<void()> handler);
    void BindScroll(std::function<void(UINT nSBCode, UINT nPos, CWnd* pScrollBar)> handler);
    void OnWindowDestroyed();

    QPointer<QWidget> m_hWnd;
    QPointer<COleControl> m_pCtrlSite;
    // Controls found by GetDlgItem, so that handlers that look a control up each time need no search.
    mutable std::map<int, std::unique_ptr<CWnd>> m_dlgItems;
    bool m_bSubclassed = false;
    bool m_bDestroyNotified = false;
    std::map<UINT_PTR, QPointer<QTimer>> m_timers; // children of the window, gone with it
    std::vector<std::unique_ptr<CDC>> m_dcs;        // contexts handed out and not yet released
};

} // namespace platform
