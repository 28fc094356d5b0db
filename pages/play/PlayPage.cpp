#include "pages/play/PlayPage.h"

#include "pages/MainDialog.h"
#include "pages/scan/FileList.h"
#include "pages/scan/ScanPage.h"
#include "platform/base/RandomGenerator.h"
#include "platform/player/PlayerDispIds.h"
#include "platform/win/DataExchange.h"
#include "platform/win/OleControl.h"
#include "platform/win/WindowClass.h"
#include "res/resource.h"

#include <QEvent>
#include <QPushButton>

#include <array>
#include <cstring>

namespace {
constexpr platform::UINT_PTR kNoiseTimer = 1;
constexpr platform::UINT kNoisePeriod = 50; // ms
constexpr long kPlaying = 3;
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
    connect(qobject_cast<QPushButton*>(GetDlgItem(res::IDC_PLAY_PAUSE)), &QPushButton::clicked, this,
            &CPlayPage::OnPlayPause);
    connect(qobject_cast<QPushButton*>(GetDlgItem(res::IDC_CHANNEL_UP)), &QPushButton::clicked, this,
            &CPlayPage::OnChannelUp);
    connect(qobject_cast<QPushButton*>(GetDlgItem(res::IDC_CHANNEL_DOWN)), &QPushButton::clicked, this,
            &CPlayPage::OnChannelDown);
    if (auto* pControl = qobject_cast<platform::COleControl*>(GetDlgItem(res::IDC_PLAYER))) {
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
            1);
    EnableChannelButtons(m_pFiles->GetCount());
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
}

bool CPlayPage::FindVideoWindowProc(QWidget* hWnd, void* lParam)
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
    CPropertyPage::OnTimer(nIDEvent);
}

void CPlayPage::OnDestroy()
{
    CPropertyPage::OnDestroy();
    if (m_nNoiseTimer != 0) {
        KillTimer(m_nNoiseTimer);
        m_nNoiseTimer = 0;
    }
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
    GetDlgItem(res::IDC_CHANNEL_UP)->setEnabled(m_nChannel < nChannels - 1);
    GetDlgItem(res::IDC_CHANNEL_DOWN)->setEnabled(m_nChannel > 0);
}

void CPlayPage::SetPlayPauseText(bool bPlaying)
{
    QWidget* pButton = GetDlgItem(res::IDC_PLAY_PAUSE);
    pButton->setProperty("text", bPlaying ? QStringLiteral("||") : QStringLiteral(">"));
    // The symbol means nothing read aloud; the name says what a press does.
    pButton->setAccessibleName(bPlaying ? QStringLiteral("Pause") : QStringLiteral("Wiedergabe"));
}
