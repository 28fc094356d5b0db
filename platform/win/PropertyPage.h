#pragma once
// A page of a property sheet: the object lives long, its window is built from
// the page's dialog template the first time the sheet selects it.
#include "platform/win/Wnd.h"

namespace platform {

class CDataExchange;
class CPropertySheet;

class CPropertyPage : public CWnd {
    Q_OBJECT
public:
    explicit CPropertyPage(UINT nIDTemplate);

    UINT GetTemplateID() const { return m_nIDTemplate; }
    QString GetCaption() const;
    // The sheet once the page's window exists (the window's parent), else nullptr.
    CPropertySheet* GetParent() const;

    // Runs the exchange; false when a value could not be read back.
    bool UpdateData(bool bSaveAndValidate = true);

    // Reloads the controls from the members on every activation but the first.
    virtual bool OnSetActive();
    // Reads the members back from the controls; false keeps the page.
    virtual bool OnKillActive();

    // Used by the sheet.
    void SetSheet(CPropertySheet* pSheet) { m_pSheet = pSheet; }
    bool CreatePage(QWidget* pParent);

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    // Connects the controls' notifications to the page's handlers, once the controls exist.
    virtual void MessageMap();
    virtual bool OnInitDialog();

private:
    const UINT m_nIDTemplate;
    CPropertySheet* m_pSheet = nullptr;
    bool m_bFirstSetActive = true;
};

} // namespace platform
