#include "platform/player/MediaEngine.h"

#include "platform/player/ClipProbe.h"
#include "platform/player/FrameRelay.h"
#include "platform/player/ThreadHandOver.h"

#include <algorithm>

namespace platform {

CMediaEngine::CMediaEngine(const PlayerProperties& props, bool bAudio, std::shared_ptr<CFrameRelay> pRelay)
    : m_props(props)
    , m_bAudio(bAudio)
    , m_pRelay(std::move(pRelay))
{
}

CMediaEngine::~CMediaEngine() = default;

void CMediaEngine::Request(OpenRequest request)
{
    std::optional<OpenRequest> replaced;
    bool bQueued = false;
    {
        const std::lock_guard lock(m_mutex);
        if (m_bStopRequested)
            return;
        bQueued = m_request.has_value();
        replaced = std::exchange(m_request, std::move(request));
        m_bCancel = true;
    }
    if (!bQueued)
        PostTo(this, [this] { OpenNewest(); });
    Drop(std::move(replaced));
}

void CMediaEngine::RequestStop()
{
    std::optional<OpenRequest> dropped;
    {
        const std::lock_guard lock(m_mutex);
        m_bStopRequested = true;
        dropped = std::exchange(m_request, std::nullopt);
        m_bCancel = true;
    }
    Drop(std::move(dropped));
}

void CMediaEngine::Drop(std::optional<OpenRequest> request)
{
    // Its file belongs to the engine's thread and is closed there.
    if (request && request->pMedia)
        PostTo(this, [pMedia = std::move(request->pMedia)] {});
}

void CMediaEngine::Start()
{
    m_pSink = std::make_unique<QVideoSink>();
    m_pPlayer = std::make_unique<QMediaPlayer>();
    if (m_bAudio) {
        m_pAudio = std::make_unique<QAudioOutput>();
        m_pAudio->setVolume(static_cast<float>(std::clamp(m_props.nVolume, 0, 100)) / 100.0f);
        m_pAudio->setMuted(m_props.bMute);
        m_pPlayer->setAudioOutput(m_pAudio.get());
    }
    m_pPlayer->setVideoSink(m_pSink.get());
    m_pPlayer->setPlaybackRate(m_props.dRate);
    m_pPlayer->setLoops(std::max(m_props.nPlayCount, 1));

    // The sink hands frames over on Qt's decoder thread; the relay takes them from there.
    connect(m_pSink.get(), &QVideoSink::videoFrameChanged, m_pSink.get(),
            [pRelay = m_pRelay](const QVideoFrame& frame) { pRelay->Deliver(frame); }, Qt::DirectConnection);
    connect(m_pPlayer.get(), &QMediaPlayer::playbackStateChanged, this, &CMediaEngine::OnPlayerChanged);
    connect(m_pPlayer.get(), &QMediaPlayer::mediaStatusChanged, this, &CMediaEngine::OnPlayerChanged);
    connect(m_pPlayer.get(), &QMediaPlayer::errorOccurred, this, &CMediaEngine::OnPlayerError);
}

void CMediaEngine::Stop()
{
    // The decoder stops before the sink goes, and the source after the player.
    Unload();
    m_pPlayer.reset();
    m_pAudio.reset();
    m_pSink.reset();
}

void CMediaEngine::Play(std::uint64_t nSource)
{
    if (nSource != m_nSource)
        return;
    if (m_bStill)
        PlayStill();
    else if (!m_bError) // Qt forgets a failed open when asked to play, and then reports that it plays nothing
        m_pPlayer->play();
}

void CMediaEngine::Pause(std::uint64_t nSource)
{
    // A still has ended as soon as it is shown: there is nothing to pause.
    if (nSource == m_nSource && !m_bStill)
        m_pPlayer->pause();
}

void CMediaEngine::SetPlaybackRate(double dRate)
{
    m_pPlayer->setPlaybackRate(dRate);
}

void CMediaEngine::OpenNewest()
{
    std::optional<OpenRequest> request;
    {
        const std::lock_guard lock(m_mutex);
        if (m_bStopRequested)
            return;
        request = std::exchange(m_request, std::nullopt);
        m_bCancel = false;
    }
    if (request)
        Open(std::move(*request));
}

void CMediaEngine::Open(OpenRequest request)
{
    Unload();
    m_nSource = request.nSource;
    m_pRelay->PlayerBeginsSource(m_nSource);
    if (!request.pMedia)
        return;
    const CClipProbe probe(request.pMedia->handle(), m_bCancel);
    switch (probe.GetVerdict()) {
    case CClipProbe::Cancelled: // a newer source waits, or the engine stops
        return;
    case CClipProbe::Unplayable:
        m_bError = true;
        OnPlayerChanged();
        return;
    case CClipProbe::Still:
        m_bStill = true;
        m_pRelay->Deliver(probe.GetPicture());
        if (request.bAutoStart)
            PlayStill();
        else
            emit StatusChanged(m_nSource, {QMediaPlayer::StoppedState, QMediaPlayer::LoadedMedia, false, true, false});
        return;
    case CClipProbe::Playable:
        break;
    }
    m_pMedia = std::move(request.pMedia);
    m_pPlayer->setSourceDevice(m_pMedia.get(), request.url);
    if (request.bAutoStart)
        Play(m_nSource);
}

void CMediaEngine::Unload()
{
    m_bStill = false;
    m_bError = false;
    if (!m_pPlayer)
        return;
    {
        // What the old source reports on its way out is of no one's concern.
        const QSignalBlocker blocker(*m_pPlayer);
        m_pPlayer->stop();
        m_pPlayer->setSource(QUrl());
    }
    m_pMedia.reset();
}

void CMediaEngine::PlayStill()
{
    // As a clip of one frame reports it: it plays, and has ended.
    PlayerStatus status{QMediaPlayer::PlayingState, QMediaPlayer::BufferedMedia, false, true, false};
    emit StatusChanged(m_nSource, status);
    status.state = QMediaPlayer::StoppedState;
    status.status = QMediaPlayer::EndOfMedia;
    emit StatusChanged(m_nSource, status);
}

void CMediaEngine::OnPlayerChanged()
{
    // Qt reports the state and the status of one change one after the other; the play state is read
    // once both have arrived, so that the end of a file is 8 then 1 and not 1, 8, 1.
    if (m_bReportPending)
        return;
    m_bReportPending = true;
    QMetaObject::invokeMethod(this, &CMediaEngine::Report, Qt::QueuedConnection);
}

void CMediaEngine::OnPlayerError()
{
    // Qt keeps its error past the next source; what counts is an error of the media now set.
    m_bError = true;
    OnPlayerChanged();
}

void CMediaEngine::Report()
{
    m_bReportPending = false;
    if (m_pPlayer)
        emit StatusChanged(m_nSource, PlayerStatus::Of(*m_pPlayer, m_bError));
}

} // namespace platform
