#pragma once
// Page 2, "Abspielen": opens only once the scan has found a channel.
#include "platform/PropertyPage.h"

#include <QStringList>

class CPlayPage : public platform::CPropertyPage {
    Q_OBJECT
public:
    CPlayPage();

    bool OnSetActive() override;

    bool m_bRepainted;             // the video may have been drawn anew since the last noise frame
    const QStringList* m_pFiles;   // the scan page's found files, not owned
};
