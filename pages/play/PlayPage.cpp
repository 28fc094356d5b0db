#include "pages/play/PlayPage.h"

#include "pages/MainDialog.h"
#include "res/resource.h"

CPlayPage::CPlayPage()
    : CPropertyPage(res::IDD_PLAY)
    , m_bRepainted(true)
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
