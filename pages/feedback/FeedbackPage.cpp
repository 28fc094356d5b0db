#include "pages/feedback/FeedbackPage.h"

#include "app/MainDialog.h"
#include "pages/scan/ScanPage.h"
#include "platform/MessageBox.h"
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
    auto* pSheet = static_cast<CMainDialog*>(GetParent());
    const auto* pScan = static_cast<const CScanPage*>(pSheet->GetPage(1));
    if (IsWithoutScanAttempt(pScan->m_nChannels, pScan->m_nGain, pScan->m_nPhase)) {
        platform::AfxMessageBox(QStringLiteral("Danke, aber Rückmeldungen ohne Scan-Versuch können wir nicht auswerten."),
                                platform::MB_ICONWARNING);
        pSheet->PostSetCurSel(1);
        return true;
    }
    return CPropertyPage::OnSetActive();
}
