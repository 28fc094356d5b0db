#pragma once
// Page 1, "Scannen": opens only for a card that passed the reception test.
#include "platform/PropertyPage.h"

#include <QStringList>

class CScanPage : public platform::CPropertyPage {
    Q_OBJECT
public:
    CScanPage();

    bool OnSetActive() override;

    int m_nChannels;
    int m_nGain;
    int m_nPhase;
    QStringList m_lstFiles; // found video files; entry n is channel n
};
