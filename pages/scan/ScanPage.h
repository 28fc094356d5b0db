#pragma once
// Page 1, "Scannen": opens only for a card that passed the reception test.
#include "pages/scan/FileList.h"
#include "platform/win/PropertyPage.h"

class CScanPage : public platform::CPropertyPage {
    Q_OBJECT
public:
    CScanPage();

    bool OnSetActive() override;

    int m_nChannels;
    int m_nGain;
    int m_nPhase;
    CFileList m_lstFiles; // found video files; entry n is channel n
};
