#pragma once
// Tells a screen reader of a change away from the focus, as a status line would: each window has one
// invisible notice whose name is the message, shown to assistive technologies for every message.
// Screen readers present a notification at once, cutting off whatever they were saying, so messages
// wait in line: the next one goes out only once the last has had time to be spoken. A message belongs
// to a topic, the widget it is about; when the topic is hidden (its page was left), its waiting
// messages are dropped with it. A new focus in the window holds the line while it is read.
#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>

class QTimer;
class QWidget;

namespace platform {

class CAnnouncer : public QObject {
    Q_OBJECT
public:
    static constexpr int kMinInterval = 1000; // ms the shortest message holds the line
    static constexpr int kPerCharacter = 70;  // ms a screen reader takes for a character at its usual rate
    static constexpr int kAfterFocus = 2000;  // ms a screen reader takes to read a new focus with its page

    // The announcer of the widget's window, made on first use; nullptr without a widget.
    static CAnnouncer* For(QWidget* pWidget);
    // Whether pWidget is a window's notice, which screen readers are to present as a notification.
    static bool IsNotice(const QWidget* pWidget);
    // Whether an assistive technology listens at all; without one, no message reaches anybody.
    static bool AnyoneListens();
    // How long the message holds the line.
    static int SpeakingTime(const QString& strText);

    // Tells every message of the topic, in order: each step of a count is news.
    void Announce(QWidget* pTopic, const QString& strText);
    // Tells the topic's newest message: one of the topic still waiting is replaced, in its place in line.
    void AnnounceLatest(QWidget* pTopic, const QString& strText);
    QWidget* GetNotice() const { return m_pNotice; }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    explicit CAnnouncer(QWidget* pWindow);
    void Enqueue(QWidget* pTopic, const QString& strText, bool bReplace);
    void SpeakNext();
    void OnFocusChanged(QWidget* pNow);
    void Speak(const QString& strText);

    struct Waiting {
        QPointer<QWidget> pTopic;
        QString strText;
    };
    QWidget* m_pNotice;
    QTimer* m_pLine; // runs while the last message is being spoken
    std::deque<Waiting> m_waiting;
};

} // namespace platform
