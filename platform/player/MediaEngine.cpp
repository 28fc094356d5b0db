#include "platform/player/MediaEngine.h"

#include "platform/player/FrameRelay.h"

#include <algorithm>

namespace platform {

CMediaEngine::CMediaEngine(const PlayerProperties& props, bool bAudio, std::shared_ptr<CFrameRelay> pRelay)
    : m_props(props)
    , m_bAudio(bAudio)
    , m_pRelay(std::move(pRelay))
{
}

CMediaEngine::~CMediaEngine() = default;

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

    // The sink hands frames over on the decoder's thread; the relay takes them from there.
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

void CMediaEngine::Open(std::shared_ptr<QFile> pMedia, const QUrl& url, std::uint64_t nSource, bool bAutoStart)
{
    Unload();
    m_nSource = nSource;
    m_pRelay->SourceBegins(nSource);
    m_pMedia = std::move(pMedia);
    m_pPlayer->setSourceDevice(m_pMedia.get(), url);
    if (bAutoStart)
        Play();
}

void CMediaEngine::Close(std::uint64_t nSource)
{
    Unload();
    m_nSource = nSource;
    m_pRelay->SourceBegins(nSource);
}

void CMediaEngine::Play()
{
    // Qt forgets a failed open when asked to play, and then reports that it plays nothing.
    if (!m_bError)
        m_pPlayer->play();
}

void CMediaEngine::Pause()
{
    m_pPlayer->pause();
}

void CMediaEngine::SetPlaybackRate(double dRate)
{
    m_pPlayer->setPlaybackRate(dRate);
}

void CMediaEngine::Unload()
{
    if (!m_pPlayer)
        return;
    {
        // What the old source reports on its way out is of no one's concern.
        const QSignalBlocker blocker(*m_pPlayer);
        m_pPlayer->stop();
        m_pPlayer->setSource(QUrl());
    }
    m_pMedia.reset();
    m_bError = false;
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
