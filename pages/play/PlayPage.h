#pragma once
// Page 2, "Abspielen": plays the found files as channels in the embedded
// player, with channel buttons and a play/pause button. Opens only once the
// scan has found a channel. While a channel plays, reception noise is drawn
// over the video.
#include "pages/play/PlayerCtrl.h"
#include "pages/play/PlayerDispatch.h"
#include "platform/win/DC.h"
#include "platform/win/PropertyPage.h"

class CFileList;

class CPlayPage : public platform::CPropertyPage {
    Q_OBJECT
public:
    CPlayPage();

    bool OnSetActive() override;
    bool OnKillActive() override;
    // The noise tick; public so that it can be driven directly where time does not matter.
    void OnTimer(platform::UINT_PTR nIDEvent) override;

    CPlayerDispatch m_dispPlayer;
    platform::UINT_PTR m_nNoiseTimer;   // 1 while the noise timer runs, else 0
    platform::CBitmap* m_pNoiseBitmap;  // the last noise frame, owned
    bool m_bRepainted;                  // the video may have been drawn anew since the last noise frame
    bool m_bStopNoise;                  // the noise timer ends after its next tick
    int m_nNoise;                       // noise dots of each colour per frame
    bool m_bPlaying;                    // the player's last reported state was playing
    int m_nChannel;                     // the current channel: its index in the file list
    const CFileList* m_pFiles;          // the scan page's found files, not owned
    CPlayerCtrl m_wndPlayer;            // bound to the player; holds the player's video window once found
    bool m_bTellPlayState = false;      // the next playing or paused state answers the play/pause button

    void OnPlayPause();
    void OnChannelUp();
    void OnChannelDown();
    void SwitchChannel(int nChannel);
    void OnPlayStateChange(long nNewState);
    static bool FindVideoWindowProc(platform::HWND hWnd, void* lParam);

protected:
    void DoDataExchange(platform::CDataExchange* pDX) override;
    void MessageMap() override;
    bool OnInitDialog() override;
    bool WindowProc(QEvent* pEvent) override;
    void OnDestroy() override;

private:
    void OnPaint();
    void OnPlayerEvent(platform::DISPID dispid, const QVariantList& params);
    void OnVideoDrawnAnew();
    void EnableChannelButtons(int nChannels);
    void SetPlayPauseText(bool bPlaying);
    // Names the video by its channel, and tells a screen reader which channel plays.
    void ShowChannel();
    void Tell(const QString& strText);
    void DrawNoiseFrame(platform::CDC* pDC, int nWidth, int nHeight);
    void ForgetVideoOverlay();
    void DrawNoiseDots(platform::CDC& dcMem, int nWidth, int nHeight, platform::COLORREF crColor) const;
};
