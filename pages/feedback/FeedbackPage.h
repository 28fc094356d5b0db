#pragma once
// Page 3, "Feedback": the scan's results with the date and time, the user's power
// utility and quality mark, copied to the clipboard as a report for the feedback address.
#include "platform/win/Button.h"
#include "platform/win/Edit.h"
#include "platform/win/PropertyPage.h"

namespace platform {
class CTime;
}

class CFeedbackPage : public platform::CPropertyPage {
    Q_OBJECT
public:
    CFeedbackPage();

    bool OnSetActive() override;

    // True when the scan page's values show no scan attempt or lie outside their ranges.
    static bool IsWithoutScanAttempt(int nChannels, int nGain, int nPhase);

    platform::CEdit m_editDate;
    platform::CEdit m_editTime;
    platform::CEdit m_editGain;
    platform::CEdit m_editPhase;
    platform::CEdit m_editChannels;
    platform::CEdit m_editUtility;
    platform::CEdit m_editQuality;
    platform::CButton m_btnCopy;

protected:
    void DoDataExchange(platform::CDataExchange* pDX) override;
    void MessageMap() override;

    void OnBnClickedCopy();
    void OnEnChangeUtility();
    void OnEnChangeQuality();

private:
    void ShowTime(const platform::CTime& time);
    QString FormatReport() const;
};
