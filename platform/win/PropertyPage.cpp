/*
 * Builds a page's window from its dialog template and moves values between members and controls.
 * CreatePage makes the window and loads the controls through OnInitDialog; afterwards OnKillActive
 * saves and OnSetActive reloads as the page is left and entered. Both directions run through
 * UpdateData and the derived class's DoDataExchange.
 */
#include "platform/win/PropertyPage.h"

#include "platform/win/DataExchange.h"
#include "platform/win/DialogBuilder.h"
#include "platform/win/PropertySheet.h"
#include "platform/win/ResourceRegistry.h"

namespace platform {

CPropertyPage::CPropertyPage(UINT nIDTemplate)
    : m_nIDTemplate(nIDTemplate)
{
}

QString CPropertyPage::GetCaption() const
{
    const DialogTemplate* pTemplate = CResourceRegistry::Instance().FindDialog(m_nIDTemplate);
    return pTemplate ? pTemplate->strCaption : QString();
}

CPropertySheet* CPropertyPage::GetParent() const
{
    return GetSafeHwnd() ? m_pSheet : nullptr;
}

bool CPropertyPage::UpdateData(bool bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CDataExchange::Failure&) {
        // Only a Failure is turned into false; other exceptions reach the caller.
        return false;
    }
    return true;
}

bool CPropertyPage::OnSetActive()
{
    // OnInitDialog has already loaded the controls, so the first activation skips a second load.
    if (m_bFirstSetActive)
        m_bFirstSetActive = false;
    else
        UpdateData(false);
    return true;
}

bool CPropertyPage::OnKillActive()
{
    return UpdateData(true);
}

bool CPropertyPage::CreatePage(QWidget* pParent)
{
    const DialogTemplate* pTemplate = CResourceRegistry::Instance().FindDialog(m_nIDTemplate);
    if (!pTemplate || GetSafeHwnd())
        return false;
    auto* pWindow = new QWidget(pParent);
    // Entering the page tells a screen reader which page it is.
    pWindow->setAccessibleName(GetCaption());
    const CDialogBuilder builder(pWindow->font());
    pWindow->setFixedSize(builder.Build(*pTemplate, pWindow));
    SubclassWindow(pWindow);
    // Handlers are connected before OnInitDialog, so they also hear changes made by the first
    // load.
    MessageMap();
    OnInitDialog();
    return true;
}

void CPropertyPage::DoDataExchange(CDataExchange*)
{
}

void CPropertyPage::MessageMap()
{
}

bool CPropertyPage::OnInitDialog()
{
    UpdateData(false);
    return true;
}

} // namespace platform
