#include "app/StartCheck.h"

#include "platform/player/MediaFramework.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QWidget>

CStartCheck::CStartCheck()
{
    QCoreApplication::instance()->installEventFilter(this);
}

CStartCheck::~CStartCheck()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool CStartCheck::Passed()
{
    if (!m_bPassed)
        m_bPassed = platform::InitMediaFramework();
    return *m_bPassed;
}

bool CStartCheck::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // A widget hears of its show just before it goes on the screen.
    if (pEvent->type() != QEvent::Show || !pWatched->isWidgetType())
        return false;
    auto* pWindow = static_cast<QWidget*>(pWatched);
    if (!pWindow->isWindow() || Passed())
        return false;
    pWindow->setAttribute(Qt::WA_DontShowOnScreen);
    // A message box of the start would wait in a loop of its own for a click that cannot come.
    if (auto* pDialog = qobject_cast<QDialog*>(pWindow))
        QMetaObject::invokeMethod(pDialog, &QDialog::reject, Qt::QueuedConnection);
    return false;
}
