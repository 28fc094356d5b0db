/*
 * Passes messages to screen readers through one hidden widget per window, limiting how often each
 * topic speaks. Announce either speaks at once or parks the text in the topic's entry, where a
 * single-shot timer picks it up when the interval ends. The window owns the announcer, and the
 * announcer owns the timers.
 */
#include "platform/win/Announcer.h"

#include <QAccessible>
#include <QTimer>
#include <QWidget>

namespace platform {

namespace {
constexpr const char* kNoticeProperty = "zfNotice";
} // namespace

CAnnouncer* CAnnouncer::For(QWidget* pWidget)
{
    if (!pWidget)
        return nullptr;
    QWidget* pWindow = pWidget->window();
    // Searches direct children only, so an announcer belonging to a window nested deeper is not
    // taken for this one's.
    if (auto* pAnnouncer = pWindow->findChild<CAnnouncer*>(QString(), Qt::FindDirectChildrenOnly))
        return pAnnouncer;
    return new CAnnouncer(pWindow);
}

bool CAnnouncer::IsNotice(const QWidget* pWidget)
{
    return pWidget && pWidget->property(kNoticeProperty).toBool();
}

bool CAnnouncer::AnyoneListens()
{
    return QAccessible::isActive();
}

CAnnouncer::CAnnouncer(QWidget* pWindow)
    : QObject(pWindow)
    , m_pNotice(new QWidget(pWindow))
{
    m_pNotice->setProperty(kNoticeProperty, true);
    m_pNotice->setFocusPolicy(Qt::NoFocus);
    m_pNotice->setAttribute(Qt::WA_DontShowOnScreen);
    m_pNotice->hide();
}

void CAnnouncer::Announce(const QObject* pTopic, const QString& strText)
{
    Topic& topic = m_topics[pTopic];
    if (!topic.pTimer) {
        topic.pTimer = new QTimer(this);
        topic.pTimer->setSingleShot(true);
        topic.pTimer->setTimerType(Qt::PreciseTimer);
        connect(topic.pTimer, &QTimer::timeout, this, [this, pTopic] {
            Topic& waiting = m_topics[pTopic];
            // The interval restarts from this delayed message, so the next one is held back a full
            // interval as well.
            waiting.sinceLast.start();
            Speak(std::exchange(waiting.strWaiting, QString()));
        });
        // A topic that goes leaves nothing waiting behind.
        connect(const_cast<QObject*>(pTopic), &QObject::destroyed, this, [this, pTopic] {
            // Deleting the timer before its entry goes ensures no timeout can look up the topic
            // again; pTopic serves purely as a key here.
            delete m_topics[pTopic].pTimer;
            m_topics.erase(pTopic);
        });
    }
    // The running timer is not restarted, so a steady stream of messages cannot postpone speech
    // indefinitely.
    if (topic.pTimer->isActive()) {
        topic.strWaiting = strText;
        return;
    }
    // With one message spoken at 0 ms, another at 300 starts a 700 ms wait; a third at 600
    // replaces it and is spoken at about 1000. A topic that has never spoken has an invalid timer
    // and skips the wait.
    if (topic.sinceLast.isValid() && topic.sinceLast.elapsed() < kMinInterval) {
        topic.strWaiting = strText;
        topic.pTimer->start(static_cast<int>(kMinInterval - topic.sinceLast.elapsed()));
        return;
    }
    topic.sinceLast.start();
    Speak(strText);
}

void CAnnouncer::Speak(const QString& strText)
{
    // The notice is never on screen; a screen reader presents a notification when it is shown.
    m_pNotice->setAccessibleName(strText);
    QAccessibleEvent show(m_pNotice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&show);
}

} // namespace platform
