#include "pages/play/PlayPage.h"

#include "pages/MainDialog.h"
#include "pages/scan/FileList.h"
#include "pages/scan/ScanPage.h"
#include "platform/base/RandomGenerator.h"
#include "platform/player/PlayerDispIds.h"
#include "platform/win/Announcer.h"
#include "platform/win/DataExchange.h"
#include "platform/win/OleControl.h"
#include "platform/win/WindowClass.h"
#include "platform/win/XorOverlay.h"
#include "res/resource.h"

#include <QEvent>

#include <array>
#include <cstring>
#include <utility>

namespace {
constexpr platform::UINT_PTR kNoiseTimer = 1;
constexpr platform::UINT kNoisePeriod = 50; // ms
constexpr long kPaused = 2;
constexpr long kPlaying = 3;
constexpr long kMediaEnded = 8;
constexpr int kMaxNoise = 5000;
// The video window's class name with its terminating zero: only that exact name matches.
constexpr char kVideoWindowClass[] = "WMPVideoWindow";
static_assert(sizeof kVideoWindowClass == 15);
} // namespace

CPlayPage::CPlayPage()
    : CPropertyPage(res::IDD_PLAY)
    , m_nNoiseTimer(0)
    , m_pNoiseBitmap(nullptr)
    , m_bRepainted(true)
    , m_bStopNoise(false)
    , m_nNoise(4000)
    , m_bPlaying(false)
    , m_nChannel(0)
    , m_pFiles(nullptr)
{
}

void CPlayPage::DoDataExchange(platform::CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // A saving exchange never makes the first binding.
    if (pDX->m_bSaveAndValidate && !m_wndPlayer.GetSafeHwnd() && !m_wndPlayer.GetControlUnknown())
        return;
    platform::DDX_Control(pDX, res::IDC_PLAYER, m_wndPlayer);
}

void CPlayPage::MessageMap()
{
    ON_BN_CLICKED(res::IDC_PLAY_PAUSE, &CPlayPage::OnPlayPause);
    ON_BN_CLICKED(res::IDC_CHANNEL_UP, &CPlayPage::OnChannelUp);
    ON_BN_CLICKED(res::IDC_CHANNEL_DOWN, &CPlayPage::OnChannelDown);
    if (platform::COleControl* pControl = GetDlgItem(res::IDC_PLAYER)->GetControlUnknown()) {
        connect(pControl, &platform::COleControl::Event, this, &CPlayPage::OnPlayerEvent);
        connect(pControl, &platform::COleControl::OverlayCleared, this, &CPlayPage::OnVideoDrawnAnew);
    }
}

bool CPlayPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    platform::COleControl* pUnknown = m_wndPlayer.GetControlUnknown();
    m_dispPlayer.AttachDispatch(pUnknown ? pUnknown->QueryDispatch() : nullptr);
    // The binding is kept as the control site; the window the noise is drawn on is the video window,
    // which the first play state event looks for.
    m_wndPlayer.Detach();
    return true;
}

bool CPlayPage::OnSetActive()
{
    CMainDialog* pSheet = CMainDialog::Of(this);
    if (!pSheet->m_bChannelFound)
        return pSheet->RefuseActivation(
            QStringLiteral("Bislang konnten noch keine ZELTA-Kanäle erfolgreich empfangen werden. Bitte probieren "
                           "Sie es weiter und achten Sie darauf, dass die Messwerte möglichst gleichmäßig und hoch "
                           "sind, ohne zu übersteuern. Eventuell ist auch die Kabellänge auf der ersten Seite noch "
                           "nicht richtig eingegeben."),
            kScanPage);
    EnableChannelButtons(m_pFiles->GetCount());
    ShowChannel();
    m_dispPlayer.SetURL(m_pFiles->GetAt(m_nChannel));
    if (m_bPlaying)
        m_dispPlayer.GetControls().play();
    return CPropertyPage::OnSetActive();
}

bool CPlayPage::OnKillActive()
{
    m_dispPlayer.GetControls().pause();
    if (m_nNoiseTimer != 0) {
        KillTimer(m_nNoiseTimer);
        m_nNoiseTimer = 0;
        m_bStopNoise = false;
    }
    const bool bResult = CPropertyPage::OnKillActive();
    m_wndPlayer.Detach();
    return bResult;
}

void CPlayPage::OnPlayPause()
{
    m_bTellPlayState = true;
    if (m_bPlaying)
        m_dispPlayer.GetControls().pause();
    else
        m_dispPlayer.GetControls().play();
}

void CPlayPage::OnChannelUp()
{
    ++m_nChannel;
    SwitchChannel(m_nChannel);
}

void CPlayPage::OnChannelDown()
{
    --m_nChannel;
    SwitchChannel(m_nChannel);
}

void CPlayPage::SwitchChannel(int nChannel)
{
    if (nChannel > m_pFiles->GetCount() - 1 || nChannel < 0)
        return;
    m_wndPlayer.Detach();
    m_dispPlayer.SetURL(m_pFiles->GetAt(nChannel));
    ShowChannel();
    m_nNoise = platform::rand() % 5000;
    EnableChannelButtons(CMainDialog::Of(this)->GetScanPage()->m_nChannels);
    if (m_bPlaying)
        m_dispPlayer.GetControls().play();
}

void CPlayPage::OnPlayStateChange(long nNewState)
{
    if (!m_wndPlayer.GetSafeHwnd())
        platform::EnumChildWindows(GetSafeHwnd(), &CPlayPage::FindVideoWindowProc, this);
    if (nNewState == kPlaying) {
        m_bStopNoise = false;
        m_nNoiseTimer = SetTimer(kNoiseTimer, kNoisePeriod);
        m_bPlaying = true;
    } else {
        if (m_nNoiseTimer != 0)
            m_bStopNoise = true;
        m_bPlaying = false;
    }
    SetPlayPauseText(m_bPlaying);
    m_bRepainted = true;
    if ((nNewState == kPlaying || nNewState == kPaused) && std::exchange(m_bTellPlayState, false))
        Tell(nNewState == kPlaying ? QStringLiteral("Wiedergabe läuft") : QStringLiteral("Wiedergabe angehalten"));
    else if (nNewState == kMediaEnded)
        Tell(QStringLiteral("Kanal %1 zu Ende").arg(m_nChannel + 1));
}

bool CPlayPage::FindVideoWindowProc(platform::HWND hWnd, void* lParam)
{
    std::array<char, 256> szClassName{};
    platform::GetClassNameA(hWnd).copy(szClassName.data(), szClassName.size() - 1);
    if (std::memcmp(szClassName.data(), kVideoWindowClass, sizeof kVideoWindowClass) != 0)
        return true;
    static_cast<CPlayPage*>(lParam)->m_wndPlayer.Attach(hWnd);
    return false;
}

bool CPlayPage::WindowProc(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::Paint)
        OnPaint();
    return CPropertyPage::WindowProc(pEvent);
}

void CPlayPage::OnPaint()
{
    m_bRepainted = true;
}

void CPlayPage::OnTimer(platform::UINT_PTR nIDEvent)
{
    if (!GetSafeHwnd() || !platform::IsWindow(m_wndPlayer.GetSafeHwnd()))
        return;
    if (nIDEvent != m_nNoiseTimer) {
        CPropertyPage::OnTimer(nIDEvent);
        return;
    }
    // A video window without pixels can take no dots: no frame, no numbers drawn. The video has
    // stopped all the same, so a requested stop is carried out.
    const QRect rcVideo = m_wndPlayer.GetClientRect();
    if (!rcVideo.isEmpty()) {
        platform::CDC* pDC = m_wndPlayer.GetDC();
        DrawNoiseFrame(pDC, rcVideo.width(), rcVideo.height());
        m_wndPlayer.ReleaseDC(pDC);
    }
    if (m_bStopNoise) {
        KillTimer(m_nNoiseTimer);
        m_nNoiseTimer = 0;
        m_bStopNoise = false;
    }
    CPropertyPage::OnTimer(nIDEvent);
}

void CPlayPage::DrawNoiseFrame(platform::CDC* pDC, int nWidth, int nHeight)
{
    platform::CDC dcMem;
    dcMem.CreateCompatibleDC(pDC);
    auto* pBitmap = new platform::CBitmap;
    pBitmap->CreateCompatibleBitmap(pDC, nWidth, nHeight);
    platform::CBitmap* pOldBitmap = dcMem.SelectObject(pBitmap);

    // Composed off-screen, so the window gets the whole frame in one XOR copy.
    dcMem.BitBlt(0, 0, nWidth, nHeight, nullptr, 0, 0, platform::BLACKNESS);
    DrawNoiseDots(dcMem, nWidth, nHeight, platform::RGB(16, 16, 16));
    DrawNoiseDots(dcMem, nWidth, nHeight, platform::RGB(255, 255, 255));

    if (m_pNoiseBitmap) {
        if (!m_bRepainted) {
            dcMem.SelectObject(m_pNoiseBitmap);
            pDC->BitBlt(0, 0, nWidth, nHeight, &dcMem, 0, 0, platform::SRCINVERT);
            dcMem.SelectObject(pBitmap);
        } else {
            ForgetVideoOverlay();
        }
        delete m_pNoiseBitmap;
        m_pNoiseBitmap = nullptr;
    }
    pDC->BitBlt(0, 0, nWidth, nHeight, &dcMem, 0, 0, platform::SRCINVERT);
    dcMem.SelectObject(pOldBitmap);
    m_pNoiseBitmap = pBitmap;
    m_bRepainted = false;

    m_nNoise += platform::rand() % 300 - 150;
    if (m_nNoise > kMaxNoise)
        m_nNoise = kMaxNoise;
    if (m_nNoise < 1)
        m_nNoise = 1;
    dcMem.DeleteDC();
}

void CPlayPage::ForgetVideoOverlay()
{
    // After a repaint the previous dots are meant to be gone, and must not be XOR-ed again. The
    // video window keeps them in its layer, though, through a page repaint, a play state event or
    // a move of the sheet alike; so the layer is emptied here, else they would stay and build up.
    // Where the window was drawn anew, the layer is empty already and this changes nothing.
    platform::ClearOverlay(m_wndPlayer.GetSafeHwnd());
}

void CPlayPage::DrawNoiseDots(platform::CDC& dcMem, int nWidth, int nHeight, platform::COLORREF crColor) const
{
    // The program's generator, on a copy that stays in a register and is put back afterwards: the
    // same numbers in the same order as rand() gives them, without a trip of its state through
    // memory between two pixel writes, which would take most of the tick's time.
    platform::CRandomGenerator generator = platform::GetRandomGenerator();
    for (int i = 0; i < m_nNoise; ++i) {
        const int x = generator.Next() % nWidth; // x before y: the order the numbers are drawn in
        const int y = generator.Next() % nHeight;
        dcMem.SetPixel(x, y, crColor);
    }
    platform::GetRandomGenerator() = generator;
}

void CPlayPage::OnDestroy()
{
    CPropertyPage::OnDestroy();
    if (m_nNoiseTimer != 0) {
        KillTimer(m_nNoiseTimer);
        m_nNoiseTimer = 0;
    }
    delete m_pNoiseBitmap;
    m_pNoiseBitmap = nullptr;
}

void CPlayPage::OnPlayerEvent(platform::DISPID dispid, const QVariantList& params)
{
    if (dispid == platform::DISPID_PLAYSTATECHANGE)
        OnPlayStateChange(params.value(0).toInt());
}

void CPlayPage::OnVideoDrawnAnew()
{
    m_bRepainted = true;
}

void CPlayPage::EnableChannelButtons(int nChannels)
{
    GetDlgItem(res::IDC_CHANNEL_UP)->EnableWindow(m_nChannel < nChannels - 1);
    GetDlgItem(res::IDC_CHANNEL_DOWN)->EnableWindow(m_nChannel > 0);
}

void CPlayPage::ShowChannel()
{
    const QString strChannel = QStringLiteral("Kanal %1 von %2").arg(m_nChannel + 1).arg(m_pFiles->GetCount());
    GetDlgItem(res::IDC_PLAYER)->SetAccessibleName(QStringLiteral("Videobild, ") + strChannel);
    Tell(strChannel);
}

void CPlayPage::Tell(const QString& strText)
{
    QWidget* pPlayer = GetDlgItem(res::IDC_PLAYER)->GetSafeHwnd();
    platform::CAnnouncer::For(pPlayer)->Announce(pPlayer, strText);
}

void CPlayPage::SetPlayPauseText(bool bPlaying)
{
    platform::CWnd* pButton = GetDlgItem(res::IDC_PLAY_PAUSE);
    pButton->SetWindowText(bPlaying ? QStringLiteral("||") : QStringLiteral(">"));
    // The symbol means nothing read aloud; the name says what a press does.
    pButton->SetAccessibleName(bPlaying ? QStringLiteral("Pause") : QStringLiteral("Wiedergabe"));
}
