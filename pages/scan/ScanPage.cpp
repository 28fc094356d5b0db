#include "pages/scan/ScanPage.h"

#include "app/MainDialog.h"
#include "platform/MessageBox.h"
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
    auto* pSheet = static_cast<CMainDialog*>(GetParent());
    if (!pSheet->m_bAdapterTested) {
        platform::AfxMessageBox(QStringLiteral("Bitte wählen Sie zuerst eine Netzwerkkarte aus und überprüfen Sie, "
                                               "ob sie für den Empfang geeignet ist."),
                                platform::MB_ICONWARNING);
        pSheet->PostSetCurSel(0);
        return true;
    }
    return CPropertyPage::OnSetActive();
}
