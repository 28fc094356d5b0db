#pragma once
// Qt's media player on a thread of its own. Qt opens a file, looks for its
// streams and stops a decoder inside its calls, and with large frames each of
// these takes seconds; none of it may hold up the user-interface thread. The
// control reaches the engine only through queued calls, and hears back through
// StatusChanged, marked with the number of the source it belongs to.
#include "platform/player/PlayState.h"
#include "platform/player/PlayerProperties.h"

#include <QAudioOutput>
#include <QFile>
#include <QMediaPlayer>
#include <QObject>
#include <QUrl>
#include <QVideoSink>

#include <cstdint>
#include <memory>

namespace platform {

class CFrameRelay;

class CMediaEngine : public QObject {
    Q_OBJECT
public:
    // bAudio: an audio device exists (asked on the user-interface thread, where Qt's media devices live).
    CMediaEngine(const PlayerProperties& props, bool bAudio, std::shared_ptr<CFrameRelay> pRelay);
    ~CMediaEngine() override;

    // All on the engine's thread. Start makes the player there; Stop ends it before the engine goes.
    void Start();
    void Stop();
    // The open file becomes the player's source (the URL only names it), or no media is set.
    void Open(std::shared_ptr<QFile> pMedia, const QUrl& url, std::uint64_t nSource, bool bAutoStart);
    void Close(std::uint64_t nSource);
    void Play();
    void Pause();
    void SetPlaybackRate(double dRate);

    // For tests, once started: the player, to be read only.
    const QMediaPlayer& GetPlayer() const { return *m_pPlayer; }
    QVideoSink* GetSink() const { return m_pSink.get(); }

signals:
    void StatusChanged(std::uint64_t nSource, platform::PlayerStatus status);

private:
    void Unload();
    void OnPlayerChanged();
    void OnPlayerError();
    void Report();

    const PlayerProperties m_props;
    const bool m_bAudio;
    const std::shared_ptr<CFrameRelay> m_pRelay;
    std::shared_ptr<QFile> m_pMedia; // the player's source while it is set
    std::unique_ptr<QVideoSink> m_pSink;
    std::unique_ptr<QAudioOutput> m_pAudio; // none without an audio device: the video plays silently
    std::unique_ptr<QMediaPlayer> m_pPlayer;
    std::uint64_t m_nSource = 0;
    bool m_bReportPending = false;
    bool m_bError = false; // the player reported an error since the source was set
};

} // namespace platform
