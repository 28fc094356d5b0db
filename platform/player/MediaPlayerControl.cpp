/*
 * Turns URL, play and pause calls into playbacks of one opened file, and the playbacks' news into
 * play-state events. SetURL numbers the source, opens the file and starts a playback on a
 * duplicate of its descriptor; the playback's callback goes through the mailbox, is posted to the
 * control and ends in OnNews, which drops it once the source number has moved on. The descriptor,
 * the failed and ended flags and the count of plays describe the source now set, so SetURL resets
 * them together.
 */
#include "platform/player/MediaPlayerControl.h"

#include "platform/player/FrameRelay.h"
#include "platform/player/Playback.h"
#include "platform/player/PlayerDispIds.h"
#include "platform/player/ThreadHandOver.h"
#include "platform/player/VideoWindow.h"
#include "platform/win/DialogBuilder.h"

#include <QFile>

#include <algorithm>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// The control as the playbacks' threads reach it: cleared, under the lock, before the control goes.
struct CMediaPlayerControl::Mailbox {
    explicit Mailbox(CMediaPlayerControl* p) : pControl(p) {}
    std::mutex mutex;
    CMediaPlayerControl* pControl;
};

namespace {
// The file for the player, opened so that it never waits (a FIFO without a writer, a device) and only
// when it is a regular file with content; -1 otherwise.
int OpenMedia(const QString& strPath)
{
    const int fd = ::open(QFile::encodeName(strPath).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    // Asked of the open descriptor, not of the path, so that the file tested is the one opened
    // even if the path is replaced in between.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

CMediaPlayerControl::News NewsOf(CPlayback::News news)
{
    switch (news) {
    case CPlayback::News::Opened:
        return CMediaPlayerControl::News::Opened;
    case CPlayback::News::Playing:
        return CMediaPlayerControl::News::Playing;
    case CPlayback::News::Paused:
        return CMediaPlayerControl::News::Paused;
    case CPlayback::News::Ended:
        return CMediaPlayerControl::News::Ended;
    case CPlayback::News::Failed:
        break;
    }
    return CMediaPlayerControl::News::Failed;
}
} // namespace

// A play count of 0 or less becomes 1. Members are built in the header's order, which must keep
// the video window before the relay that is given its pointer.
CMediaPlayerControl::CMediaPlayerControl(const PlayerProperties& props, QWidget* pParent)
    : COleControl(pParent)
    , m_bAutoStart(props.bAutoStart)
    , m_nVolume(props.nVolume)
    , m_bMute(props.bMute)
    , m_nPlayCount(std::max(props.nPlayCount, 1))
    , m_dRate(props.dRate)
    , m_pVideoWindow(new CVideoWindow(this))
    , m_dispatch(*this)
    , m_pRelay(CFrameRelay::Create(m_pVideoWindow, props.bStretchToFit))
    , m_pMailbox(std::make_shared<Mailbox>(this))
{
    if (!props.bEnableContextMenu)
        setContextMenuPolicy(Qt::PreventContextMenu);
    connect(m_pVideoWindow, &CVideoWindow::DrawnAnew, this, &COleControl::OverlayCleared);
}

CMediaPlayerControl::~CMediaPlayerControl()
{
    {
        // Comes first because StopPlayback does not wait: a playback thread that still has news
        // finds null here and posts nothing.
        const std::lock_guard lock(m_pMailbox->mutex);
        m_pMailbox->pControl = nullptr;
    }
    StopPlayback();
    CloseMedia();
    // No picture reaches the video window any more, which goes with this control.
    m_pRelay->StopAndWait();
}

void CMediaPlayerControl::Register()
{
    CDialogBuilder::RegisterControlFactory(ControlKind::MediaPlayer, &CMediaPlayerControl::Create);
}

CMediaPlayerControl* CMediaPlayerControl::Create(const QByteArray& state, QWidget* pParent)
{
    return new CMediaPlayerControl(PlayerProperties::Parse(state).value_or(PlayerProperties()), pParent);
}

IDispatch* CMediaPlayerControl::QueryDispatch()
{
    return &m_dispatch;
}

void CMediaPlayerControl::SetURL(const QString& strURL)
{
    // The same URL again starts the media anew, as a new one does.
    m_strURL = strURL;
    ++m_nSource;
    StopPlayback();
    CloseMedia();
    m_pRelay->ExpectSource(m_nSource);
    m_pVideoWindow->Clear();
    m_bFailed = false;
    m_bEnded = false;
    m_nPlays = 0;
    Fire(wmppsTransitioning);
    // Without a URL the state stays at transitioning, and Play does nothing because m_fdMedia is
    // -1.
    if (strURL.isEmpty())
        return;
    m_fdMedia = OpenMedia(strURL);
    if (m_fdMedia < 0) {
        m_bFailed = true;
        Fire(wmppsReady);
        return;
    }
    StartPlayback(m_bAutoStart);
}

void CMediaPlayerControl::Play()
{
    if (m_bFailed || m_fdMedia < 0)
        return;
    // An ended clip needs a new playback, and its plays count from 0 again: with a play count of 3
    // it runs three more times.
    if (m_bEnded) {
        m_bEnded = false;
        m_nPlays = 0;
        StartPlayback(true);
    } else if (m_pPlayback) {
        m_pPlayback->Play();
    }
}

void CMediaPlayerControl::Pause()
{
    // A frame still on its way would show a moment after the pause: it is dropped.
    m_pRelay->DropFramesSoFar();
    if (m_pPlayback && !m_bEnded)
        m_pPlayback->Pause();
}

void CMediaPlayerControl::SetPlaybackRate(double dRate)
{
    // Read only by StartPlayback, so the running playback keeps its rate, while a repeat of the
    // same clip already takes the new one.
    m_dRate = dRate;
}

std::uint64_t CMediaPlayerControl::GetFramesShown() const
{
    return m_pPlayback ? m_pPlayback->GetFramesShown() : 0;
}

std::tuple<std::uint64_t, double, double> CMediaPlayerControl::GetSyncStats() const
{
    if (!m_pPlayback)
        return {};
    const CPlayback::SyncStats stats = m_pPlayback->GetSyncStats();
    return {stats.nFrames, stats.dMean, stats.dLargest};
}

void CMediaPlayerControl::StartPlayback(bool bAutoStart)
{
    // A repeat arrives here with the ended playback still held.
    StopPlayback();
    // Each playback reads a descriptor of its own, which it closes when its last thread ends.
    const int fd = ::fcntl(m_fdMedia, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        m_bFailed = true;
        Fire(wmppsReady);
        return;
    }
    const CPlayback::Settings settings{bAutoStart, m_dRate, m_nVolume, m_bMute, m_pVideoWindow->width(),
                                       m_pVideoWindow->height()};
    m_pPlayback = CPlayback::Start(fd, m_nSource, settings, m_pRelay,
                                   [pMailbox = m_pMailbox, nSource = m_nSource](CPlayback::News news) {
                                       // Held across the post, so that the control cannot clear
                                       // the pointer and be destroyed between the test and the
                                       // post. The callback owns a share of the mailbox, which
                                       // therefore outlives the control if need be.
                                       const std::lock_guard lock(pMailbox->mutex);
                                       if (CMediaPlayerControl* pControl = pMailbox->pControl)
                                           PostTo(pControl, [pControl, nSource, news] {
                                               pControl->OnNews(nSource, NewsOf(news));
                                           });
                                   });
}

void CMediaPlayerControl::StopPlayback()
{
    if (m_pPlayback) {
        m_pPlayback->Abort();
        m_pPlayback.reset();
    }
}

void CMediaPlayerControl::CloseMedia()
{
    if (m_fdMedia >= 0)
        ::close(m_fdMedia);
    m_fdMedia = -1;
}

void CMediaPlayerControl::OnNews(std::uint64_t nSource, News news)
{
    // After a failure nothing more is reported for this source; only a new URL clears the flag.
    if (nSource != m_nSource || m_bFailed)
        return;
    switch (news) {
    case News::Opened:
        Report(wmppsStopped);
        break;
    case News::Playing:
        Report(wmppsPlaying);
        break;
    case News::Paused:
        Report(wmppsPaused);
        break;
    case News::Ended:
        // With a play count of 3, the first two ends make m_nPlays 1 and 2 and start the clip
        // again without an event; the third makes it 3 and reports the end. A repeat's Playing
        // news raises no event while the state is still playing.
        if (++m_nPlays < m_nPlayCount) {
            StartPlayback(true);
            break;
        }
        // Set before the events, because a handler that calls Play at once needs the flag to start
        // the clip anew.
        m_bEnded = true;
        Report(wmppsMediaEnded);
        Report(wmppsStopped);
        break;
    case News::Failed:
        m_bFailed = true;
        Report(wmppsReady);
        break;
    }
}

void CMediaPlayerControl::resizeEvent(QResizeEvent* pEvent)
{
    COleControl::resizeEvent(pEvent);
    m_pVideoWindow->setGeometry(rect());
    // The relay gets the size the window has just taken, so the geometry is set first.
    m_pRelay->SetSize(m_pVideoWindow->size());
}

void CMediaPlayerControl::Report(PlayState nState)
{
    if (nState != m_nPlayState)
        Fire(nState);
}

void CMediaPlayerControl::Fire(PlayState nState)
{
    // Stored before the event goes out, so that a Report made from within a handler compares with
    // the new state.
    m_nPlayState = nState;
    emit Event(DISPID_PLAYSTATECHANGE, {static_cast<int>(nState)});
}

} // namespace platform
