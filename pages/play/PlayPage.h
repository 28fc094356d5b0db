#pragma once
// Page 2, "Abspielen": opens only once the scan has found a channel; draws
// reception noise over the playing video.
#include "platform/win/DC.h"
#include "platform/win/PropertyPage.h"

class CFileList;

class CPlayPage : public platform::CPropertyPage {
    Q_OBJECT
public:
    CPlayPage();

    bool OnSetActive() override;
    // The noise tick; public so that it can be driven directly where time does not matter.
    void OnTimer(platform::UINT_PTR nIDEvent) override;

    platform::UINT_PTR m_nNoiseTimer; // the running noise timer, 0 when none runs
    platform::CBitmap* m_pNoiseBitmap; // owned: the noise frame drawn last, to be taken away again
    bool m_bRepainted;                 // the video may have been drawn anew since the last noise frame
    bool m_bStopNoise;                 // the noise timer ends after its next tick
    int m_nNoise;                      // noise dots of each colour per frame
    const CFileList* m_pFiles;         // the scan page's found files, not owned
    platform::CWnd m_wndPlayer;        // holds the video window the noise is drawn on

protected:
    void OnDestroy() override;

private:
    void DrawNoiseFrame(platform::CDC* pDC, int nWidth, int nHeight);
    void ForgetVideoOverlay();
    void DrawNoiseDots(platform::CDC& dcMem, int nWidth, int nHeight, platform::COLORREF crColor) const;
};
