#include "platform/win/Announcer.h"

#include "platform/win/AccessibleFactory.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {
constexpr const char* kNoticeProperty = "zfNotice";
constexpr const char* kTopicProperty = "zfAnnouncedTopic";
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

int CAnnouncer::SpeakingTime(const QString& strText)
{
    return std::max(kMinInterval, kPerCharacter * static_cast<int>(strText.size()));
}

CAnnouncer::CAnnouncer(QWidget* pWindow)
    : QObject(pWindow)
    , m_pNotice(new QWidget(pWindow))
    , m_pLine(new QTimer(this))
{
    // Screen readers learn that the notice is a notification from the program's own accounts.
    CAccessibleFactory::Install();
    m_pNotice->setProperty(kNoticeProperty, true);
    m_pNotice->setFocusPolicy(Qt::NoFocus);
    m_pNotice->setAttribute(Qt::WA_DontShowOnScreen);
    m_pNotice->hide();
    m_pLine->setSingleShot(true);
    m_pLine->setTimerType(Qt::PreciseTimer);
    connect(m_pLine, &QTimer::timeout, this, &CAnnouncer::SpeakNext);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* pNow) { OnFocusChanged(pNow); });
}

void CAnnouncer::OnFocusChanged(QWidget* pNow)
{
    if (pNow && pNow->window() == parent() && m_pLine->remainingTime() < kAfterFocus)
        m_pLine->start(kAfterFocus);
}

void CAnnouncer::Announce(QWidget* pTopic, const QString& strText)
{
    Enqueue(pTopic, strText, false);
}

void CAnnouncer::AnnounceLatest(QWidget* pTopic, const QString& strText)
{
    Enqueue(pTopic, strText, true);
}

void CAnnouncer::Enqueue(QWidget* pTopic, const QString& strText, bool bReplace)
{
    // What is not on screen is no news to anybody: its page has been left.
    if (!pTopic || !pTopic->isVisible())
        return;
    if (!pTopic->property(kTopicProperty).toBool()) {
        pTopic->setProperty(kTopicProperty, true);
        pTopic->installEventFilter(this);
    }
    if (bReplace) {
        const auto it = std::find_if(m_waiting.begin(), m_waiting.end(),
                                     [pTopic](const Waiting& waiting) { return waiting.pTopic == pTopic; });
        if (it != m_waiting.end()) {
            it->strText = strText;
            return;
        }
    }
    m_waiting.push_back({pTopic, strText});
    // Not before the handler that sent it has returned: a focus it moves is read first.
    if (!m_pLine->isActive())
        m_pLine->start(0);
}

bool CAnnouncer::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // A hidden topic takes its waiting messages with it; a widget is hidden with its page.
    if (pEvent->type() == QEvent::Hide) {
        std::erase_if(m_waiting, [pWatched](const Waiting& waiting) { return waiting.pTopic == pWatched; });
    }
    return false;
}

void CAnnouncer::SpeakNext()
{
    while (!m_waiting.empty()) {
        const Waiting next = m_waiting.front();
        m_waiting.pop_front();
        if (next.pTopic && next.pTopic->isVisible()) {
            Speak(next.strText);
            m_pLine->start(SpeakingTime(next.strText));
            return;
        }
    }
}

void CAnnouncer::Speak(const QString& strText)
{
    // The notice is never on screen; a screen reader presents a notification when it is shown.
    m_pNotice->setAccessibleName(strText);
    QAccessibleEvent show(m_pNotice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&show);
}

} // namespace platform
