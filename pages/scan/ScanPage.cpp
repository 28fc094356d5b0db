#include "pages/scan/ScanPage.h"

#include "pages/MainDialog.h"
#include "res/resource.h"

CScanPage::CScanPage()
    : CPropertyPage(res::IDD_SCAN)
    , m_nChannels(0)
    , m_nGain(0)
    , m_nPhase(0)
{
}

bool CScanPage::OnSetActive()
{
    CMainDialog* pSheet = CMainDialog::Of(this);
    if (!pSheet->m_bAdapterTested)
        return pSheet->RefuseActivation(QStringLiteral("Bitte wählen Sie zuerst eine Netzwerkkarte aus und "
                                                       "überprüfen Sie, ob sie für den Empfang geeignet ist."),
                                        0);
    return CPropertyPage::OnSetActive();
}
