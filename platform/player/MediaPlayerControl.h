#pragma once
// The embedded media player: a Qt player with an audio output and a video
// sink, rendering into a child video window that fills the control. No user
// interface, context menu or error dialog of its own. Its automation surface
// is the URL and the controls object (play, pause); it reports its play state
// in the event PlayStateChange (DISPID_PLAYSTATECHANGE).
#include "platform/player/PlayState.h"
#include "platform/player/PlayerAutomation.h"
#include "platform/player/PlayerProperties.h"
#include "platform/win/OleControl.h"

#include <QAudioOutput>
#include <QFile>
#include <QMediaPlayer>
#include <QVideoSink>

#include <memory>

namespace platform {

class CFrameRelay;
class CVideoWindow;

class CMediaPlayerControl : public COleControl {
    Q_OBJECT
public:
    CMediaPlayerControl(const PlayerProperties& props, QWidget* pParent);
    ~CMediaPlayerControl() override;

    // Makes the dialog builder create this control for the player's place in a template, with the
    // properties of the template's saved state (the defaults where it holds none or a malformed one).
    static void Register();

    IDispatch* QueryDispatch() override;

    // The automation surface. The control opens the file itself: only a regular file with content is
    // handed to the player, and nothing here ever waits for one (a FIFO, a device); any other reports
    // 10 (ready) at once.
    void SetURL(const QString& strURL);
    QString GetURL() const { return m_strURL; }
    void Play();
    void Pause();

    CVideoWindow* GetVideoWindow() const { return m_pVideoWindow; }
    QMediaPlayer& GetPlayer() { return m_player; }

protected:
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    void OnPlayerError();
    void OnPlayerChanged();
    void ReportPlayState();
    void Fire(PlayState nState);

    const bool m_bAutoStart;
    QString m_strURL;
    CVideoWindow* m_pVideoWindow;
    std::shared_ptr<CFrameRelay> m_pRelay; // shared with the decoder's thread while it hands a frame over
    std::unique_ptr<QFile> m_pMedia;       // the player's source while it is set
    QVideoSink m_sink;
    QAudioOutput* m_pAudio; // null without an audio device: the video plays silently
    QMediaPlayer m_player;
    CPlayerAutomation m_dispatch;
    PlayState m_nPlayState = wmppsUndefined;
    bool m_bReportPending = false;
    bool m_bFailed = false; // the media now set could not be opened
};

} // namespace platform
