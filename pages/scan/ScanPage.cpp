#include "pages/scan/ScanPage.h"

#include "pages/MainDialog.h"
#include "platform/base/RandomGenerator.h"
#include "platform/machine/FolderScan.h"
#include "platform/machine/PathHelpers.h"
#include "platform/machine/PseudoFileSystem.h"
#include "platform/machine/ShellFolders.h"
#include "platform/win/DataExchange.h"
#include "res/resource.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr platform::UINT_PTR kSampleTimer = 42;
constexpr platform::UINT kSamplePeriod = 10; // ms
constexpr int kSliderMax = 200;
constexpr int kSliderStart = 100;
constexpr int kMaxFiles = 32;
constexpr int kRunForChannel = 50; // more samples than this in a row count a channel

constexpr double kNoise = 1.0 / 1120.0;
constexpr double kSpikeDecay = 100.0 / 107.0;
constexpr double kBurstFall = 2.0 / 3.0;

// The documents folder, unless it lies on one of the kernel's file systems: those hold no videos
// and lead into every process's view of the tree, so the climb starts at home instead.
bool FindStartFolder(std::string& strFolder)
{
    if (!platform::SHGetFolderPathA(platform::CSIDL_PERSONAL, strFolder))
        return false;
    if (!platform::IsOnPseudoFileSystem(strFolder))
        return true;
    return platform::SHGetFolderPathA(platform::CSIDL_PROFILE, strFolder) && !platform::IsOnPseudoFileSystem(strFolder);
}

} // namespace

CScanPage::CScanPage()
    : CPropertyPage(res::IDD_SCAN)
    , m_nChannels(0)
    , m_nGain(0)
    , m_nPhase(0)
    , m_nDrift(0)
    , m_nInBandCount(0)
    , m_dBurst(0.0)
    , m_dSpike(0.0)
    , m_nBurstOdds(250)
    , m_nSpikeOdds(250)
    , m_nSampleTimer(0)
    , m_nSearchState(0)
    , m_bActive(false)
{
}

CScanPage::~CScanPage()
{
    // A page whose window was never destroyed still has to let its worker go first.
    StopSearch();
}

void CScanPage::DoDataExchange(platform::CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    platform::DDX_Control(pDX, res::IDC_GAIN, m_sliderGain);
    platform::DDX_Control(pDX, res::IDC_PHASE, m_sliderPhase);
}

// WM_HSCROLL from either slider; WM_TIMER and WM_DESTROY arrive as OnTimer and OnDestroy.
void CScanPage::MessageMap()
{
    ON_WM_HSCROLL(&CScanPage::OnHScroll);
}

bool CScanPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_wndScanner.SubclassDlgItem(res::IDC_SCANNER, this);
    m_wndScanner.InitStrip();
    // What the chart shows, for a screen reader; set once, as every sample would be one announcement.
    m_wndScanner.SetAccessibleDescription(QStringLiteral(
        "Verlauf des Empfangssignals, der neueste Messwert rechts. Jeder Messwert ist ein senkrechter Balken um "
        "die Mittellinie. Füllt er den dunkelgrünen Bereich aus, ohne in den roten Bereich zu reichen, liegt er im "
        "Zielband; bleibt das Signal eine Weile dort, ist ein Kanal gefunden. Die Hinweise zum Signal nennen den "
        "Regler und die Richtung: Verstärkungsfaktor erhöhen macht die Balken länger, verringern kürzer; Phasenlage "
        "erhöhen schiebt sie nach unten, verringern nach oben. „Viel zu“ heißt ein großer Schritt (Bild auf erhöht, "
        "Bild ab verringert), „zu“ etwa fünf und „etwas zu“ ein Schritt mit den Pfeiltasten (rechts erhöht, links "
        "verringert). „Regler halten“ heißt: das Signal liegt im Zielband."));
    m_sliderGain.SetRange(0, kSliderMax, true);
    m_sliderGain.SetTicFreq(5);
    m_sliderGain.SetPos(kSliderStart);
    m_sliderPhase.SetRange(0, kSliderMax, true);
    m_sliderPhase.SetTicFreq(12);
    m_sliderPhase.SetPos(kSliderStart);
    m_nGain = m_sliderGain.GetPos();
    m_nPhase = m_sliderPhase.GetPos();
    // Created paused: it first runs when the page first accepts activation.
    m_pSearchThread = platform::AfxBeginThread(&CScanPage::SearchThreadProc, this);
    m_nSearchState = m_pSearchThread ? kRunning : kNotStarted;
    return true;
}

bool CScanPage::OnSetActive()
{
    CMainDialog* pSheet = CMainDialog::Of(this);
    if (!pSheet->m_bAdapterTested)
        return pSheet->RefuseActivation(QStringLiteral("Bitte wählen Sie zuerst eine Netzwerkkarte aus und "
                                                       "überprüfen Sie, ob sie für den Empfang geeignet ist."),
                                        kSettingsPage);
    if (m_nSampleTimer == 0)
        m_nSampleTimer = SetTimer(kSampleTimer, kSamplePeriod);
    if (m_pSearchThread)
        m_pSearchThread->ResumeThread();
    m_bActive = true;
    return CPropertyPage::OnSetActive();
}

bool CScanPage::OnKillActive()
{
    if (m_nSampleTimer != 0) {
        KillTimer(m_nSampleTimer);
        m_nSampleTimer = 0;
    }
    if (m_bActive && m_pSearchThread)
        m_pSearchThread->SuspendThread();
    m_bActive = false;
    return CPropertyPage::OnKillActive();
}

void CScanPage::OnHScroll(platform::UINT, platform::UINT, platform::CWnd* pScrollBar)
{
    if (pScrollBar->GetSafeHwnd() == m_sliderGain.GetSafeHwnd()) {
        m_nGain = m_sliderGain.GetPos();
        ++m_nBurstOdds;
    } else if (pScrollBar->GetSafeHwnd() == m_sliderPhase.GetSafeHwnd()) {
        m_nPhase = m_sliderPhase.GetPos();
        ++m_nSpikeOdds;
    }
    m_wndScanner.OnUserStep();
}

void CScanPage::OnTimer(platform::UINT_PTR nIDEvent)
{
    SimulateTick();
    CPropertyPage::OnTimer(nIDEvent);
}

void CScanPage::OnDestroy()
{
    CPropertyPage::OnDestroy();
    StopSearch();
}

void CScanPage::SimulateTick()
{
    const int r1 = platform::rand();
    double dHigh = r1 * kNoise + m_nGain;
    const int r2 = platform::rand();
    const int nCentre = m_nPhase + m_nDrift - 100;
    dHigh += nCentre;
    double dLow = nCentre - (r2 * kNoise + m_nGain);

    const int r3 = platform::rand() % 100;
    if (r3 < 20)
        m_nDrift = std::min(m_nDrift + 1, 100);
    else if (r3 < 40)
        m_nDrift = std::max(m_nDrift - 1, -100);

    if (platform::rand() % m_nSpikeOdds == 0)
        m_dSpike = 100.0;
    dHigh += m_dSpike;
    dLow -= m_dSpike;
    m_dSpike *= kSpikeDecay;

    StepBurst();

    const double d = std::fabs(m_dBurst) + 1.0;
    if (m_wndScanner.AddSample({dLow / d, dHigh / d}))
        CountInBandSample();
    else
        m_nInBandCount = 0;
    m_wndScanner.Invalidate();
}

// Exactly one phase per tick: resting, rising, turning, holding or falling.
void CScanPage::StepBurst()
{
    double b = m_dBurst;
    if (b >= 0.0 && b <= 1.0) {
        if (platform::rand() % m_nBurstOdds == 0)
            b = 1.1;
    } else if (b > 1.0 && b < 20.0) {
        b *= 1.5;
    } else if (b >= 20.0) {
        b = -b;
    } else if (b <= -20.0) {
        if (platform::rand() % 25 == 0)
            b = -19.5;
    } else {
        b *= kBurstFall;
        if (std::fabs(b) < 0.01)
            b = -b;
    }
    m_dBurst = b;
}

void CScanPage::CountInBandSample()
{
    if (++m_nInBandCount <= kRunForChannel)
        return;
    if (m_lstFiles.GetCount() > m_nChannels) {
        ++m_nChannels;
        ShowChannelCount();
        CMainDialog::Of(this)->m_bChannelFound = true;
    }
    m_nInBandCount = 0;
}

void CScanPage::ShowChannelCount()
{
    // A screen reader's name for the label follows its text.
    GetDlgItem(res::IDC_CHANNELS_FOUND)->SetWindowText(QString::asprintf("%d Kanäle gefunden", m_nChannels));
}

unsigned CScanPage::SearchThreadProc(void* pParam)
{
    if (!pParam)
        return ~0u;
    return static_cast<CScanPage*>(pParam)->SearchMediaFiles();
}

unsigned CScanPage::SearchMediaFiles()
{
    CMediaSearchVisitor::AppendSystemFolders(m_lstSkipFolders);
    std::string strFolder;
    if (FindStartFolder(strFolder)) {
        const std::string strRoot = platform::GetRootFolder();
        CMediaSearchVisitor visitor(m_lstSkipFolders, *this);
        platform::CFolderScan scan(strRoot, visitor);
        scan.AllowFileSystemOf(strFolder);
        // The climb ends at the root, or where ".." no longer leads anywhere else.
        for (;;) {
            scan.ScanFolder(strFolder);
            m_lstSkipFolders.push_back(strFolder);
            std::string strParent = strFolder;
            if (strFolder == strRoot || !platform::PathAppendA(strParent, "..") || strParent == strFolder)
                break;
            strFolder = strParent;
        }
    }
    m_nSearchState = kFinished;
    return 0;
}

// The worker's safe point between entries: it holds no lock of the list here, and no descriptor
// but the walk's few folders.
bool CScanPage::KeepSearching()
{
    return (!m_pSearchThread || m_pSearchThread->WaitWhilePaused()) && m_nSearchState == kRunning;
}

void CScanPage::OnVideo(const std::string& strPath)
{
    // The worker is the only writer, so the count cannot change between the test and the append.
    if (m_lstFiles.GetCount() < kMaxFiles)
        m_lstFiles.AddTail(QString::fromStdString(strPath));
}

void CScanPage::StopSearch()
{
    if (!m_pSearchThread)
        return;
    int nRunning = kRunning;
    m_nSearchState.compare_exchange_strong(nRunning, kStopRequested);
    m_pSearchThread->Stop();
    m_pSearchThread.reset();
}
