#pragma once
// The embedded media player: a Qt player with an audio output and a video
// sink, on a thread of its own, rendering into a child video window that fills
// the control. No user interface, context menu or error dialog of its own. Its
// automation surface is the URL and the controls object (play, pause); it
// reports its play state in the event PlayStateChange (DISPID_PLAYSTATECHANGE).
// No call here waits for the player.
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
    // handed to the player, and nothing here ever waits for one (a FIFO, a device); any other reports
    // 10 (ready) at once.
    void SetURL(const QString& strURL);
    QString GetURL() const { return m_strURL; }
    void Play();
    void Pause();

    CVideoWindow* GetVideoWindow() const { return m_pVideoWindow; }
    // For tests: a clip played slower, and the player, which lives on its own thread, to be read only.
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

    const bool m_bAutoStart;
    QString m_strURL;
    CVideoWindow* m_pVideoWindow;
    std::shared_ptr<CFrameRelay> m_pRelay; // shared with the player's thread, which hands frames over
    QThread m_thread;                      // the player's
    CMediaEngine* m_pEngine;               // lives on m_thread
    CPlayerAutomation m_dispatch;
    std::uint64_t m_nSource = 0; // counts the URLs set, so that news of an earlier one is ignored
    PlayState m_nPlayState = wmppsUndefined;
    bool m_bFailed = false; // the media now set could not be opened
};

} // namespace platform
