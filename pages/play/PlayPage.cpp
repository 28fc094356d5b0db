#include "pages/play/PlayPage.h"

#include "pages/MainDialog.h"
#include "platform/base/RandomGenerator.h"
#include "platform/win/XorOverlay.h"
#include "res/resource.h"

namespace {
constexpr int kMaxNoise = 5000;
}

CPlayPage::CPlayPage()
    : CPropertyPage(res::IDD_PLAY)
    , m_nNoiseTimer(0)
    , m_pNoiseBitmap(nullptr)
    , m_bRepainted(true)
    , m_bStopNoise(false)
    , m_nNoise(4000)
    , m_pFiles(nullptr)
{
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
    return CPropertyPage::OnSetActive();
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
    if (auto* pOverlay = dynamic_cast<platform::IXorOverlay*>(m_wndPlayer.GetSafeHwnd()))
        pOverlay->ClearOverlay();
}

void CPlayPage::DrawNoiseDots(platform::CDC& dcMem, int nWidth, int nHeight, platform::COLORREF crColor) const
{
    for (int i = 0; i < m_nNoise; ++i) {
        const int x = platform::rand() % nWidth; // x before y: the order the numbers are drawn in
        const int y = platform::rand() % nHeight;
        dcMem.SetPixel(x, y, crColor);
    }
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
