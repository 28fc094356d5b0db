#include "pages/play/PlayPage.h"

#include "app/MainDialog.h"
#include "platform/MessageBox.h"
#include "res/resource.h"

CPlayPage::CPlayPage()
    : CPropertyPage(res::IDD_PLAY)
    , m_bRepainted(true)
    , m_pFiles(nullptr)
{
}

bool CPlayPage::OnSetActive()
{
    auto* pSheet = static_cast<CMainDialog*>(GetParent());
    if (!pSheet->m_bChannelFound) {
        platform::AfxMessageBox(
            QStringLiteral("Bislang konnten noch keine ZELTA-Kanäle erfolgreich empfangen werden. Bitte probieren "
                           "Sie es weiter und achten Sie darauf, dass die Messwerte möglichst gleichmäßig und hoch "
                           "sind, ohne zu übersteuern. Eventuell ist auch die Kabellänge auf der ersten Seite noch "
                           "nicht richtig eingegeben."),
            platform::MB_ICONWARNING);
        pSheet->PostSetCurSel(1);
        return true;
    }
    return CPropertyPage::OnSetActive();
}
