#pragma once
// Page 2, "Abspielen": opens only once the scan has found a channel.
#include "platform/win/PropertyPage.h"

class CFileList;

class CPlayPage : public platform::CPropertyPage {
    Q_OBJECT
public:
    CPlayPage();

    bool OnSetActive() override;

    bool m_bRepainted;             // the video may have been drawn anew since the last noise frame
    const CFileList* m_pFiles; // the scan page's found files, not owned
};
