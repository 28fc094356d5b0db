#include "platform/player/MediaPlayerControl.h"

#include "platform/player/FrameRelay.h"
#include "platform/player/PlayerDispIds.h"
#include "platform/player/VideoWindow.h"
#include "platform/win/DialogBuilder.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QUrl>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
// The file for the player, opened so that it never waits (a FIFO without a writer, a device) and only
// when it is a regular file with content; null otherwise.
std::unique_ptr<QFile> OpenMedia(const QString& strPath)
{
    const int fd = ::open(QFile::encodeName(strPath).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    auto pFile = std::make_unique<QFile>();
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0
        || !pFile->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return pFile;
}
} // namespace

CMediaPlayerControl::CMediaPlayerControl(const PlayerProperties& props, QWidget* pParent)
    : COleControl(pParent)
    , m_bAutoStart(props.bAutoStart)
    , m_pVideoWindow(new CVideoWindow(this))
    , m_pRelay(std::make_shared<CFrameRelay>(m_pVideoWindow, props.bStretchToFit))
    , m_pAudio(nullptr)
    , m_dispatch(*this)
{
    if (!props.bEnableContextMenu)
        setContextMenuPolicy(Qt::PreventContextMenu);
    if (!QMediaDevices::defaultAudioOutput().isNull()) {
        m_pAudio = new QAudioOutput(this);
        m_pAudio->setVolume(static_cast<float>(std::clamp(props.nVolume, 0, 100)) / 100.0f);
        m_pAudio->setMuted(props.bMute);
        m_player.setAudioOutput(m_pAudio);
    }
    m_player.setVideoSink(&m_sink);
    m_player.setPlaybackRate(props.dRate);
    m_player.setLoops(std::max(props.nPlayCount, 1));

    // The sink hands frames over on the decoder's thread; they are shown on this one.
    connect(&m_sink, &QVideoSink::videoFrameChanged, &m_sink,
            [pRelay = m_pRelay](const QVideoFrame& frame) { pRelay->Deliver(frame); }, Qt::DirectConnection);
    connect(&m_player, &QMediaPlayer::playbackStateChanged, this, &CMediaPlayerControl::OnPlayerChanged);
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, &CMediaPlayerControl::OnPlayerChanged);
    connect(&m_player, &QMediaPlayer::errorOccurred, this, &CMediaPlayerControl::OnPlayerError);
    connect(m_pVideoWindow, &CVideoWindow::DrawnAnew, this, &COleControl::OverlayCleared);
}

CMediaPlayerControl::~CMediaPlayerControl()
{
    m_pRelay->Detach();
    // The decoder stops before the sink goes.
    m_player.stop();
    m_player.setVideoOutput(nullptr);
}

void CMediaPlayerControl::Register()
{
    CDialogBuilder::RegisterControlFactory(ControlKind::MediaPlayer, [](const QByteArray& state, QWidget* pParent) {
        return new CMediaPlayerControl(PlayerProperties::Parse(state).value_or(PlayerProperties()), pParent);
    });
}

IDispatch* CMediaPlayerControl::QueryDispatch()
{
    return &m_dispatch;
}

void CMediaPlayerControl::SetURL(const QString& strURL)
{
    m_strURL = strURL;
    // The same URL again starts the media anew, as a new one does.
    {
        const QSignalBlocker blocker(m_player);
        m_player.stop();
        m_player.setSource(QUrl());
    }
    m_pRelay->NewPlayback();
    m_pVideoWindow->Clear();
    m_bFailed = false;
    Fire(wmppsTransitioning);
    // Qt 6.4 cannot open a name that is not plain ASCII through a URL, but plays the open file; the URL
    // only names it.
    m_pMedia = strURL.isEmpty() ? nullptr : OpenMedia(strURL);
    if (!m_pMedia) {
        if (!strURL.isEmpty()) {
            m_bFailed = true;
            Fire(wmppsReady);
        }
        return;
    }
    m_player.setSourceDevice(m_pMedia.get(), QUrl::fromLocalFile(strURL));
    if (m_bAutoStart)
        Play();
}

void CMediaPlayerControl::Play()
{
    // Qt forgets a failed open when asked to play, and then reports that it plays nothing.
    if (!m_bFailed)
        m_player.play();
}

void CMediaPlayerControl::Pause()
{
    // A frame still on its way would show a moment after the pause: it is dropped.
    m_pRelay->NewPlayback();
    m_player.pause();
}

void CMediaPlayerControl::resizeEvent(QResizeEvent* pEvent)
{
    COleControl::resizeEvent(pEvent);
    m_pVideoWindow->setGeometry(rect());
    m_pRelay->SetSize(m_pVideoWindow->size());
}

void CMediaPlayerControl::OnPlayerError()
{
    // Qt keeps its error past the next source; what counts is an error of the media now set.
    m_bFailed = true;
    OnPlayerChanged();
}

void CMediaPlayerControl::OnPlayerChanged()
{
    // Qt reports the state and the status of one change one after the other; the play state is read
    // once both have arrived, so that the end of a file is 8 then 1 and not 1, 8, 1.
    if (m_bReportPending)
        return;
    m_bReportPending = true;
    QMetaObject::invokeMethod(this, &CMediaPlayerControl::ReportPlayState, Qt::QueuedConnection);
}

void CMediaPlayerControl::ReportPlayState()
{
    m_bReportPending = false;
    const PlayState nState = PlayStateOf(m_player, m_bFailed);
    if (nState == m_nPlayState)
        return;
    Fire(nState);
    if (nState == wmppsMediaEnded)
        emit Event(DISPID_PLAYSTATECHANGE, {static_cast<int>(wmppsStopped)});
}

void CMediaPlayerControl::Fire(PlayState nState)
{
    m_nPlayState = nState;
    emit Event(DISPID_PLAYSTATECHANGE, {static_cast<int>(nState)});
}

} // namespace platform
