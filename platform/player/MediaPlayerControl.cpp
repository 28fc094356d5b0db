#include "platform/player/MediaPlayerControl.h"

#include "platform/player/PlayerDispIds.h"
#include "platform/player/VideoWindow.h"
#include "platform/win/DialogBuilder.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QUrl>

#include <algorithm>

namespace platform {

CMediaPlayerControl::CMediaPlayerControl(const PlayerProperties& props, QWidget* pParent)
    : COleControl(pParent)
    , m_bAutoStart(props.bAutoStart)
    , m_pVideoWindow(new CVideoWindow(props.bStretchToFit, this))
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
    connect(&m_sink, &QVideoSink::videoFrameChanged, m_pVideoWindow, &CVideoWindow::SetFrame, Qt::QueuedConnection);
    connect(&m_player, &QMediaPlayer::playbackStateChanged, this, &CMediaPlayerControl::OnPlayerChanged);
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, &CMediaPlayerControl::OnPlayerChanged);
    connect(&m_player, &QMediaPlayer::errorOccurred, this, &CMediaPlayerControl::OnPlayerError);
    connect(m_pVideoWindow, &CVideoWindow::DrawnAnew, this, &COleControl::OverlayCleared);
}

CMediaPlayerControl::~CMediaPlayerControl()
{
    // The decoder stops before the sink and the window it renders into go.
    disconnect(&m_sink, nullptr, m_pVideoWindow, nullptr);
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
    m_pVideoWindow->Clear();
    m_bFailed = false;
    Fire(wmppsTransitioning);
    m_player.setSource(strURL.isEmpty() ? QUrl() : QUrl::fromLocalFile(strURL));
    if (m_bAutoStart && !strURL.isEmpty())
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
    m_player.pause();
}

void CMediaPlayerControl::resizeEvent(QResizeEvent* pEvent)
{
    COleControl::resizeEvent(pEvent);
    m_pVideoWindow->setGeometry(rect());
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
