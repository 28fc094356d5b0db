/*
 * Wraps a QWidget in an object that does not own it: Attach links the two, Detach parts them, and
 * the widget's destroyed signal tells the wrapper when it goes. Subclassing adds an event filter
 * that leads the widget's events through WindowProc first. Child controls are found by an id held
 * in a dynamic property, and their wrappers, like device contexts and timers, are kept in the
 * parent's wrapper. A window can end through DestroyWindow or along with its parent, and OnDestroy
 * is called either way.
 */
#include "platform/win/Wnd.h"

#include "platform/win/Announcer.h"
#include "platform/win/DC.h"
#include "platform/win/DialogBuilder.h"
#include "platform/win/OleControl.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

namespace platform {

namespace {

constexpr const char* kCtrlIdProperty = "dlgCtrlId";

// The property that holds what the user reads on a window; every widget has the last one.
const char* TextProperty(const QWidget* pWidget)
{
    // The first property the widget's class declares wins: a push button has text, a group box
    // title, and a plain widget only windowTitle.
    for (const char* pszName : {"text", "title", "windowTitle"}) {
        if (pWidget->metaObject()->indexOfProperty(pszName) >= 0)
            return pszName;
    }
    return "windowTitle";
}

} // namespace

void SetDlgCtrlID(QWidget* pWidget, int nID)
{
    pWidget->setProperty(kCtrlIdProperty, nID);
}

int GetDlgCtrlID(const QWidget* pWidget)
{
    // A widget never given an id reads as 0, which is why FindDlgItem refuses to search for 0.
    return pWidget ? pWidget->property(kCtrlIdProperty).toInt() : 0;
}

QWidget* FindDlgItem(const QWidget* pDialog, int nID)
{
    if (!pDialog || nID == 0)
        return nullptr;
    // Direct children only, so a control inside a group box is not found from the dialog. Of
    // several with the same id the first counts.
    for (QWidget* pChild : pDialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (GetDlgCtrlID(pChild) == nID)
            return pChild;
    }
    return nullptr;
}

bool IsWindow(const QWidget* hWnd)
{
    // Looked up among the live widgets, so a stale handle is never dereferenced.
    return hWnd && QApplication::allWidgets().contains(const_cast<QWidget*>(hWnd));
}

QString SpokenText(QString strText)
{
    // Removes each ampersand not followed by another: "&Open" becomes "Open", and "A && B" becomes
    // "A & B".
    return strText.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    // Only lets go of the window; the widget lives on.
    Detach();
}

bool CWnd::Attach(QWidget* hWnd)
{
    // A wrapper holds one window at a time; a second needs Detach first.
    if (!hWnd || m_hWnd)
        return false;
    m_hWnd = hWnd;
    connect(hWnd, &QObject::destroyed, this, &CWnd::OnWindowDestroyed);
    return true;
}

QWidget* CWnd::Detach()
{
    QWidget* hWnd = m_hWnd;
    if (hWnd) {
        // Without this, the later end of a detached window would still call OnDestroy here.
        disconnect(hWnd, &QObject::destroyed, this, &CWnd::OnWindowDestroyed);
        if (m_bSubclassed)
            hWnd->removeEventFilter(this);
    }
    m_bSubclassed = false;
    m_hWnd = nullptr;
    // Destroys the child wrappers, so pointers from GetDlgItem are no longer valid after this.
    m_dlgItems.clear();
    return hWnd;
}

bool CWnd::AttachControl(QWidget* hWnd)
{
    if (!Attach(hWnd))
        return false;
    // Stays null for a widget that is no COleControl.
    m_pCtrlSite = qobject_cast<COleControl*>(hWnd);
    return true;
}

COleControl* CWnd::GetControlUnknown() const
{
    return m_pCtrlSite;
}

bool CWnd::SubclassWindow(QWidget* hWnd)
{
    if (!Attach(hWnd))
        return false;
    hWnd->installEventFilter(this);
    m_bSubclassed = true;
    return true;
}

bool CWnd::SubclassDlgItem(int nID, CWnd* pParent)
{
    return pParent && SubclassWindow(FindDlgItem(pParent->GetSafeHwnd(), nID));
}

bool CWnd::DestroyWindow()
{
    QWidget* hWnd = m_hWnd;
    if (!hWnd)
        return false;
    // OnDestroy sees the window still whole, as its children do theirs.
    m_bDestroyNotified = true;
    m_timers.clear();
    OnDestroy();
    // Detached before the delete, so that the destroyed signal does not lead to a second
    // OnDestroy. The local hWnd is needed because Detach clears the member.
    Detach();
    delete hWnd;
    m_bDestroyNotified = false;
    // Last, with no member touched afterwards, so an override may delete the wrapper.
    PostNcDestroy();
    return true;
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    // A control found before counts while it is still a child with that id: it may have gone,
    // moved to another window or changed its id since.
    const auto it = m_dlgItems.find(nID);
    if (it != m_dlgItems.end()) {
        const QWidget* pKnown = it->second->GetSafeHwnd();
        if (pKnown && pKnown->parentWidget() == m_hWnd && platform::GetDlgCtrlID(pKnown) == nID)
            return it->second.get();
        m_dlgItems.erase(it);
    }
    QWidget* pItem = FindDlgItem(m_hWnd, nID);
    if (!pItem)
        return nullptr;
    // The wrapper belongs to this object and callers must not delete it. Further calls return the
    // same pointer while the child keeps its id and parent.
    auto pWnd = std::make_unique<CWnd>();
    pWnd->AttachControl(pItem);
    return m_dlgItems.emplace(nID, std::move(pWnd)).first->second.get();
}

void CWnd::EnableWindow(bool bEnable)
{
    if (m_hWnd)
        m_hWnd->setEnabled(bEnable);
}

bool CWnd::IsWindowEnabled() const
{
    return m_hWnd && m_hWnd->isEnabled();
}

void CWnd::SetWindowText(const QString& strText)
{
    if (!m_hWnd)
        return;
    // Decided before the text changes, as it compares with the old one. With text "&Name:" and
    // accessible name "Name:" the name follows the new text; a name chosen separately stays.
    const bool bNamedByText = !m_hWnd->accessibleName().isEmpty()
        && m_hWnd->accessibleName() == SpokenText(GetWindowText());
    const bool bChanged = GetWindowText() != strText;
    m_hWnd->setProperty(TextProperty(m_hWnd), strText);
    if (bNamedByText)
        m_hWnd->setAccessibleName(SpokenText(strText));
    // A label that changes tells of something that happened away from the focus.
    if (bChanged && qobject_cast<QLabel*>(m_hWnd.data()))
        CAnnouncer::For(m_hWnd)->Announce(m_hWnd, SpokenText(strText));
}

QString CWnd::GetWindowText() const
{
    return m_hWnd ? m_hWnd->property(TextProperty(m_hWnd)).toString() : QString();
}

void CWnd::SetAccessibleName(const QString& strName)
{
    if (m_hWnd)
        m_hWnd->setAccessibleName(strName);
}

void CWnd::SetAccessibleDescription(const QString& strDescription)
{
    if (m_hWnd)
        m_hWnd->setAccessibleDescription(strDescription);
}

QRect CWnd::GetClientRect() const
{
    if (!m_hWnd)
        return {};
    // A window smaller than its frame has an empty client area, not a negative one.
    const QRect rcContents = m_hWnd->contentsRect();
    return QRect(rcContents.topLeft(), rcContents.size().expandedTo(QSize(0, 0)));
}

void CWnd::Invalidate()
{
    if (m_hWnd)
        m_hWnd->update();
}

CDC* CWnd::GetDC()
{
    if (!m_hWnd)
        return nullptr;
    // Every call makes a new context, kept here until ReleaseDC is called with its pointer or the
    // wrapper ends.
    auto pDC = std::make_unique<CDC>();
    pDC->AttachWindow(m_hWnd);
    return m_dcs.emplace_back(std::move(pDC)).get();
}

int CWnd::ReleaseDC(CDC* pDC)
{
    const auto it = std::find_if(m_dcs.begin(), m_dcs.end(), [pDC](const auto& pOwned) { return pOwned.get() == pDC; });
    if (!pDC || it == m_dcs.end())
        return 0;
    m_dcs.erase(it);
    return 1;
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse)
{
    if (!m_hWnd || nIDEvent == 0)
        return 0;
    // An id already in use keeps its timer, which start() restarts with the new interval. The
    // entry reads null once the timer has gone with its window, and a new one is then made.
    QPointer<QTimer>& pTimer = m_timers[nIDEvent];
    if (!pTimer) {
        pTimer = new QTimer(m_hWnd);
        pTimer->setTimerType(Qt::PreciseTimer);
        connect(pTimer, &QTimer::timeout, this, [this, nIDEvent] { OnTimer(nIDEvent); });
    }
    pTimer->start(static_cast<int>(nElapse));
    return nIDEvent;
}

bool CWnd::KillTimer(UINT_PTR nIDEvent)
{
    auto it = m_timers.find(nIDEvent);
    if (it == m_timers.end())
        return false;
    // Read before the delete; an entry whose timer is already gone yields false.
    const bool bRunning = it->second && it->second->isActive();
    delete it->second;
    m_timers.erase(it);
    return bRunning;
}

void CWnd::OnTimer(UINT_PTR)
{
}

void CWnd::BindNotification(int nID, ControlNotification code, std::function<void()> handler)
{
    // The handler takes no arguments, so the notification's code and position are dropped here.
    if (!ConnectNotification(FindDlgItem(m_hWnd, nID), code, this,
                             [handler = std::move(handler)](UINT, UINT) { handler(); }))
        qWarning("Control %d sends no notification %d", nID, static_cast<int>(code));
}

void CWnd::BindScroll(std::function<void(UINT nSBCode, UINT nPos, CWnd* pScrollBar)> handler)
{
    if (!m_hWnd)
        return;
    // Covers the children present now; one added later needs another call.
    for (QWidget* pChild : m_hWnd->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const int nID = platform::GetDlgCtrlID(pChild);
        if (nID != 0)
            ConnectNotification(pChild, ControlNotification::HScroll, this,
                                [this, handler, nID](UINT nSBCode, UINT nPos) {
                                    // Looked up when the notification comes, since a wrapper kept
                                    // from binding time may have been replaced meanwhile.
                                    if (CWnd* pScrollBar = GetDlgItem(nID))
                                        handler(nSBCode, nPos, pScrollBar);
                                });
    }
}

bool CWnd::OnCmdMsg(UINT)
{
    return false;
}

void CWnd::PostCommand(UINT nID)
{
    // Runs from the event loop after the current handler has returned, and is dropped if this
    // object is destroyed first.
    QMetaObject::invokeMethod(this, [this, nID] { OnCmdMsg(nID); }, Qt::QueuedConnection);
}

void CWnd::OnClose()
{
    DestroyWindow();
}

bool CWnd::WindowProc(QEvent*)
{
    return false;
}

bool CWnd::Default(QEvent* pEvent)
{
    // Calling event() directly passes by the event filters, so a WindowProc that calls Default is
    // not entered again. The cast is needed because QWidget declares event() protected.
    return m_hWnd && static_cast<QObject*>(m_hWnd)->event(pEvent);
}

void CWnd::OnDestroy()
{
}

void CWnd::PostNcDestroy()
{
}

bool CWnd::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // True from WindowProc keeps the event from the widget; false lets it go on as usual.
    if (m_bSubclassed && pWatched == m_hWnd)
        return WindowProc(pEvent);
    return QObject::eventFilter(pWatched, pEvent);
}

void CWnd::OnWindowDestroyed()
{
    // Reached when the window went with its parent rather than through DestroyWindow.
    m_timers.clear();
    m_bSubclassed = false;
    // On this path the widget is already being torn down when OnDestroy runs, and PostNcDestroy is
    // not called.
    if (!m_bDestroyNotified)
        OnDestroy();
}

} // namespace platform
