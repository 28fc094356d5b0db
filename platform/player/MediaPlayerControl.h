#pragma once
// The embedded media player: plays one clip at a time through a pipeline of
// its own (CPlayback) into a child video window that fills the control, with
// its sound through the desktop's sound server. No user interface, context
// menu or error dialog of its own. Its automation surface is the URL and the
// controls object (play, pause); it reports its play state in the event
// PlayStateChange (DISPID_PLAYSTATECHANGE), see PlayState.h.
//
// The user-interface thread owns this control, its video window and the play
// state. Each URL gets a playback of its own, numbered by the source count;
// a new URL aborts the playback before it and nobody waits for that one to
// end. News of a playback reaches this thread as a queued call marked with its
// source, so that news of a clip that was replaced is ignored. The frame relay
// (its own thread) scales each frame the playback presents to the window's
// size; it is shared with the playbacks and outlives the last of them.
//
// Every call here returns at once: the open, the switch and the close too.
#include "platform/player/PlayState.h"
#include "platform/player/PlayerAutomation.h"
#include "platform/player/PlayerProperties.h"
#include "platform/win/OleControl.h"

#include <cstdint>
#include <memory>
#include <tuple>

namespace platform {

class CFrameRelay;
class CPlayback;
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
    // played, and nothing here ever waits for one (a FIFO, a device); any other reports 10 (ready) at
    // once, as does, a moment later, a clip in which nothing can be shown or heard.
    void SetURL(const QString& strURL);
    QString GetURL() const { return m_strURL; }
    void Play();
    void Pause();

    CVideoWindow* GetVideoWindow() const { return m_pVideoWindow; }
    double GetPlaybackRate() const { return m_dRate; }
    int GetPlayCount() const { return m_nPlayCount; }
    // For tests and checks: clips opened from now on play at this rate (without sound where it is not
    // 1); the frames the clip now playing has shown.
    void SetPlaybackRate(double dRate);
    std::uint64_t GetFramesShown() const;
    // The offset of picture and sound of the clip now playing: frames measured, mean and largest, in
    // seconds (none while no sound plays).
    std::tuple<std::uint64_t, double, double> GetSyncStats() const;
    // For tests: what hands frames to the video window, and the number of the source now set.
    CFrameRelay& GetRelay() const { return *m_pRelay; }
    std::uint64_t GetSource() const { return m_nSource; }

    // A playback's news, on this thread: ignored unless it is of the source now set.
    enum class News { Opened, Playing, Paused, Ended, Failed };
    void OnNews(std::uint64_t nSource, News news);

protected:
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    struct Mailbox;

    void StartPlayback(bool bAutoStart);
    void StopPlayback();
    void CloseMedia();
    // Fire reports the state whatever it was; Report only a change.
    void Report(PlayState nState);
    void Fire(PlayState nState);

    const bool m_bAutoStart;
    const int m_nVolume;
    const bool m_bMute;
    const int m_nPlayCount;
    double m_dRate;
    QString m_strURL;
    CVideoWindow* m_pVideoWindow; // a child of this control
    CPlayerAutomation m_dispatch;
    std::uint64_t m_nSource = 0; // counts the URLs set, so that news of an earlier one is ignored
    PlayState m_nPlayState = wmppsUndefined;
    int m_fdMedia = -1;    // the file now set, kept open so that Play after its end starts it anew
    bool m_bFailed = false; // nothing of the media now set can be played
    bool m_bEnded = false;
    int m_nPlays = 0; // of the media now set, ended so far

    std::shared_ptr<CFrameRelay> m_pRelay;
    std::shared_ptr<Mailbox> m_pMailbox; // where the playbacks' threads post their news
    std::shared_ptr<CPlayback> m_pPlayback;
};

} // namespace platform
