#pragma once
// Qt's media player on the engine's thread. Qt opens a file, looks for its
// streams and stops a decoder inside its calls, and with large frames each of
// these takes seconds; none of it may hold up the user-interface thread. The
// control reaches the engine only through queued calls, and hears back through
// StatusChanged, marked with the number of the source it belongs to.
//
// Each clip is probed (CClipProbe) before Qt's player may have it; a still
// never reaches Qt: its picture goes to the relay from here, and it reports
// that it played and ended. Opens do not queue up: the newest one waiting
// replaces the one before it, and cancels the probe of the one being opened.
#include "platform/player/PlayState.h"
#include "platform/player/PlayerProperties.h"

#include <QAudioOutput>
#include <QFile>
#include <QMediaPlayer>
#include <QObject>
#include <QUrl>
#include <QVideoSink>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace platform {

class CFrameRelay;

class CMediaEngine : public QObject {
    Q_OBJECT
public:
    // What a new URL asks of the engine: the open file becomes the player's source, the URL only
    // names it; no file means no media.
    struct OpenRequest {
        std::shared_ptr<QFile> pMedia;
        QUrl url;
        std::uint64_t nSource = 0;
        bool bAutoStart = false;
    };

    // bAudio: an audio device exists (asked on the user-interface thread, where Qt's media devices live).
    CMediaEngine(const PlayerProperties& props, bool bAudio, std::shared_ptr<CFrameRelay> pRelay);
    ~CMediaEngine() override;

    // On any thread. Request replaces an open still waiting; RequestStop cancels it and any probe, for
    // good, before the engine is stopped.
    void Request(OpenRequest request);
    void RequestStop();

    // All on the engine's thread. Start makes the player there; Stop ends it before the engine goes.
    // Play and Pause concern the source they name: for an earlier one they do nothing.
    void Start();
    void Stop();
    void Play(std::uint64_t nSource);
    void Pause(std::uint64_t nSource);
    void SetPlaybackRate(double dRate);

    // For tests, once started: the player, to be read only.
    const QMediaPlayer& GetPlayer() const { return *m_pPlayer; }
    QVideoSink* GetSink() const { return m_pSink.get(); }

signals:
    void StatusChanged(std::uint64_t nSource, platform::PlayerStatus status);

private:
    void Drop(std::optional<OpenRequest> request);
    void OpenNewest();
    void Open(OpenRequest request);
    void Unload();
    void PlayStill();
    void OnPlayerChanged();
    void OnPlayerError();
    void Report();

    // Set at construction.
    const PlayerProperties m_props;
    const bool m_bAudio;
    const std::shared_ptr<CFrameRelay> m_pRelay;

    // Between the threads that request and the engine's thread, guarded by m_mutex.
    std::mutex m_mutex;
    std::optional<OpenRequest> m_request; // the newest open waiting
    bool m_bStopRequested = false;
    // Set with a request or the stop, cleared as the engine takes a request: the probe reads it.
    std::atomic<bool> m_bCancel = false;

    // The engine's thread only.
    std::shared_ptr<QFile> m_pMedia; // the player's source while it is set
    std::unique_ptr<QVideoSink> m_pSink;
    std::unique_ptr<QAudioOutput> m_pAudio; // none without an audio device: the video plays silently
    std::unique_ptr<QMediaPlayer> m_pPlayer;
    std::uint64_t m_nSource = 0;
    bool m_bStill = false; // the source is a still, which Qt's player never had
    bool m_bReportPending = false;
    bool m_bError = false; // the player reported an error since the source was set
};

} // namespace platform
