#pragma once
// What a test sees of a window's timers and drawing as Qt itself reports them, so that a
// period or a repaint is checked by what the window system would do, not by a member's value.
#include <QList>
#include <QObject>

class QTimer;
class QWidget;

// The running timers owned by pWindow itself (not those of its child controls).
QList<const QTimer*> RunningTimers(const QWidget* pWindow);

// Counts the paint events pWindow receives for the life of the object.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* pWindow);
    int m_nPaints = 0;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
};
