#pragma once
// The embedded media player: a Qt player with an audio output and a video
// sink, rendering into a child video window that fills the control. No user
// interface, context menu or error dialog of its own. Its automation surface is
// the URL and the controls object (play, pause); it reports its play state in
// the event PlayStateChange (DISPID_PLAYSTATECHANGE).
//
// Four threads carry a clip to the screen:
// - the user-interface thread owns this control, its video window and the
//   play state; it sets the URL, and the relay's pictures are shown on it;
// - the engine's thread (m_thread, a QThread) owns the engine (CMediaEngine)
//   and, on it, Qt's player, sink and audio output: every open, probe, play,
//   pause and stop runs there, reached through queued calls only;
// - Qt's decoder thread, inside Qt's player, hands each decoded frame to the
//   relay through the sink; it holds the relay through the sink's connection;
// - the relay's thread (a std::thread inside CFrameRelay) scales the newest
//   frame to the window's size and posts the picture to the user-interface
//   thread.
// The relay is shared by the control, the engine, the sink's connection and
// every picture on its way to the window, so it outlives whichever goes last.
//
// The setters and Play/Pause return at once. The constructor waits until the
// engine has made its player, and the destructor until the engine's thread and
// the relay's thread have ended (an open under way is cancelled first).
#include "platform/player/PlayState.h"
#include "platform/player/PlayerAutomation.h"
#include "platform/player/PlayerProperties.h"
#include "platform/win/OleControl.h"

#include <QMediaPlayer>
#include <QThread>

#include <cstdint>
#include <memory>

class QVideoSink;

namespace platform {

class CFrameRelay;
class CMediaEngine;
class CVideoWindow;

class CMediaPlayerControl : public COleControl {
    Q_OBJECT
public:
    CMediaPlayerControl(const PlayerProperties& props, QWidget* pParent);
    ~CMediaPlayerControl() override;

    // Makes the dialog builder create this control for the player's place in a template, with the
    // properties of the template's saved state (the defaults where it holds none or a malformed one).
    static void Register();
    static CMediaPlayerControl* Create(const QByteArray& state, QWidget* pParent);

    IDispatch* QueryDispatch() override;

    // The automation surface. The control opens the file itself: only a regular file with content is
    // handed to the engine, and nothing here ever waits for one (a FIFO, a device); any other reports
    // 10 (ready) at once, as does, a moment later, a clip that the engine's probe refuses.
    void SetURL(const QString& strURL);
    QString GetURL() const { return m_strURL; }
    void Play();
    void Pause();

    CVideoWindow* GetVideoWindow() const { return m_pVideoWindow; }
    // For tests: a clip played slower, and the player, which lives on the engine's thread, to be read only.
    void SetPlaybackRate(double dRate);
    const QMediaPlayer& GetPlayer() const;
    QVideoSink* GetVideoSink() const;

protected:
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    // Calls for the engine, on its thread: queued, or waited for.
    template <class Call>
    void Post(Call call);
    void Send(void (CMediaEngine::*pCall)());
    void OnStatusChanged(std::uint64_t nSource, const PlayerStatus& status);
    void Fire(PlayState nState);

    // The user-interface thread's; the engine's news reaches them through OnStatusChanged.
    const bool m_bAutoStart;
    QString m_strURL;
    CVideoWindow* m_pVideoWindow; // a child of this control
    CPlayerAutomation m_dispatch;
    std::uint64_t m_nSource = 0; // counts the URLs set, so that news of an earlier one is ignored
    PlayState m_nPlayState = wmppsUndefined;
    bool m_bFailed = false; // the media now set could not be opened

    // Shared across the threads (see above); declared in the order they are made.
    std::shared_ptr<CFrameRelay> m_pRelay;
    QThread m_thread; // the engine's
    std::unique_ptr<CMediaEngine> m_pEngine; // lives on m_thread; destroyed here once m_thread has ended
};

} // namespace platform
