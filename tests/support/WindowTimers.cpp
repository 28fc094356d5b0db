/*
 * Reads a window's timers from its object tree and counts its paints through an event filter.
 */
#include "tests/support/WindowTimers.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

QList<const QTimer*> RunningTimers(const QWidget* pWindow)
{
    QList<const QTimer*> running;
    for (const QTimer* pTimer : pWindow->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
        if (pTimer->isActive())
            running << pTimer;
    return running;
}

PaintCounter::PaintCounter(QWidget* pWindow)
{
    pWindow->installEventFilter(this);
}

bool PaintCounter::eventFilter(QObject*, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::Paint)
        ++m_nPaints;
    // False passes the event on, so the window still paints itself.
    return false;
}
