#pragma once
// Page 1, "Scannen": two sliders steer a simulated reception signal drawn by
// the strip chart; a long enough run inside the target band counts a channel,
// never more channels than the media search, which runs beside the page while
// it is active, has found video files. Opens only for a card that passed the
// reception test.
#include "pages/scan/FileList.h"
#include "pages/scan/FreqScanner.h"
#include "pages/scan/MediaSearchVisitor.h"
#include "platform/machine/WorkerThread.h"
#include "platform/win/PropertyPage.h"
#include "platform/win/SliderCtrl.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class CScanPage : public platform::CPropertyPage, private CMediaSearchVisitor::IOwner {
    Q_OBJECT
public:
    // Where the media search stands, as m_nSearchState holds it.
    static constexpr int kRunning = 1;
    static constexpr int kStopRequested = 2;
    static constexpr int kFinished = 3;
    static constexpr int kNotStarted = 4;

    CScanPage();
    ~CScanPage() override;

    bool OnSetActive() override;
    bool OnKillActive() override;

    // The worker's entry: the page as its parameter; all bits set for none.
    static unsigned SearchThreadProc(void* pParam);
    // The worker's body: the skip list, the climb from the documents folder to the root; always 0.
    unsigned SearchMediaFiles();
    // One step of the simulator.
    void SimulateTick();

    CFreqScanner m_wndScanner;
    int m_nChannels;
    int m_nGain;
    int m_nPhase;
    int m_nDrift;
    int m_nInBandCount;
    double m_dBurst;
    double m_dSpike;
    int m_nBurstOdds;
    int m_nSpikeOdds;
    platform::UINT_PTR m_nSampleTimer;
    // The worker; owned here and joined before the page and its lists go away, so it never
    // outlives what it touches. Null when it could not be created.
    std::unique_ptr<platform::CWorkerThread> m_pSearchThread;
    std::atomic<int> m_nSearchState; // one of kRunning to kNotStarted
    CFileList m_lstFiles;            // found video files; entry n is channel n
    std::vector<std::string> m_lstSkipFolders; // the worker's alone
    bool m_bActive;
    platform::CSliderCtrl m_sliderGain;
    platform::CSliderCtrl m_sliderPhase;

protected:
    void DoDataExchange(platform::CDataExchange* pDX) override;
    void MessageMap() override;
    bool OnInitDialog() override;

    void OnHScroll(platform::UINT nSBCode, platform::UINT nPos, platform::CWnd* pScrollBar);
    void OnTimer(platform::UINT_PTR nIDEvent) override;
    void OnDestroy() override;

private:
    bool KeepSearching() override;
    void OnVideo(const std::string& strPath) override;
    void StepBurst();
    void CountInBandSample();
    void ShowChannelCount();
    void StopSearch();
};
