#pragma once
// Tells a screen reader of a change away from the focus, as a status line would: each window has one
// invisible notice whose name is the message, shown to assistive technologies for every message. A
// topic (the label that changed, the chart) speaks at most once a second; a newer message of the
// same topic replaces one still waiting.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <map>

class QTimer;
class QWidget;

namespace platform {

class CAnnouncer : public QObject {
    Q_OBJECT
public:
    static constexpr int kMinInterval = 1000; // ms between two messages of one topic

    // The announcer of the widget's window, made on first use; nullptr without a widget.
    static CAnnouncer* For(QWidget* pWidget);
    // Whether pWidget is a window's notice, which screen readers are to present as a notification.
    static bool IsNotice(const QWidget* pWidget);
    // Whether an assistive technology listens at all; without one, no message reaches anybody.
    static bool AnyoneListens();

    void Announce(const QObject* pTopic, const QString& strText);
    QWidget* GetNotice() const { return m_pNotice; }

private:
    explicit CAnnouncer(QWidget* pWindow);
    void Speak(const QString& strText);

    struct Topic {
        QElapsedTimer sinceLast;
        QString strWaiting;
        QTimer* pTimer = nullptr;
    };
    QWidget* m_pNotice;
    std::map<const QObject*, Topic> m_topics;
};

} // namespace platform
