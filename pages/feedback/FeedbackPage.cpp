#include "pages/feedback/FeedbackPage.h"

#include "pages/MainDialog.h"
#include "pages/scan/ScanPage.h"
#include "res/resource.h"

CFeedbackPage::CFeedbackPage()
    : CPropertyPage(res::IDD_FEEDBACK)
{
}

bool CFeedbackPage::IsWithoutScanAttempt(int nChannels, int nGain, int nPhase)
{
    const auto untouched = [](int nValue) { return nValue == 0 || nValue == 100; };
    return nChannels < 0 || nChannels > 50 || nGain < 0 || nGain > 200 || nPhase < 0 || nPhase > 200
        || (nChannels == 0 && untouched(nGain) && untouched(nPhase));
}

bool CFeedbackPage::OnSetActive()
{
    CMainDialog* pSheet = CMainDialog::Of(this);
    const CScanPage* pScan = pSheet->GetScanPage();
    if (IsWithoutScanAttempt(pScan->m_nChannels, pScan->m_nGain, pScan->m_nPhase))
        return pSheet->RefuseActivation(
            QStringLiteral("Danke, aber Rückmeldungen ohne Scan-Versuch können wir nicht auswerten."), 1);
    return CPropertyPage::OnSetActive();
}
