#pragma once
// Page 0, "Einstellungen": the wired card that serves as the antenna, the
// length of its cable, and the reception test.
#include "platform/win/ComboBox.h"
#include "platform/win/PropertyPage.h"
#include "platform/win/SpinButtonCtrl.h"

#include <string>

class CSettingsPage : public platform::CPropertyPage {
    Q_OBJECT
public:
    CSettingsPage();

    // Lists the wired cards; true when at least one is listed.
    bool FillAdapterList();

    int m_nCableLength; // centimetres
    platform::CSpinButtonCtrl m_spinLength;
    platform::CComboBox m_cboAdapter;

protected:
    void DoDataExchange(platform::CDataExchange* pDX) override;
    void MessageMap() override;
    bool OnInitDialog() override;

    void OnBnClickedTest();
    void OnCbnSelchangeAdapter();

private:
    static bool HasLink(const std::string& strDescription);
    static bool PassesPowerTest();
};
