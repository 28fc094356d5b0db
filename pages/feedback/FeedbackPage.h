#pragma once
// Page 3, "Feedback": opens only after a scan attempt.
#include "platform/win/PropertyPage.h"

class CFeedbackPage : public platform::CPropertyPage {
    Q_OBJECT
public:
    CFeedbackPage();

    bool OnSetActive() override;

    // True when the scan page's values show no scan attempt or lie outside their ranges.
    static bool IsWithoutScanAttempt(int nChannels, int nGain, int nPhase);
};
