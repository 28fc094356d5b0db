#pragma once
// The program's only visible window: the tabbed sheet that carries the state
// the pages share.
#include "platform/PropertySheet.h"

class CMainDialog : public platform::CPropertySheet {
    Q_OBJECT
public:
    CMainDialog(const QString& strCaption, platform::CWnd* pParentWnd, platform::UINT iSelectPage);

    bool m_bAdapterTested; // the selected card passed the reception test
    bool m_bChannelFound;  // the scan has counted a channel since the start

protected:
    void OnClose() override;
    void OnMove(int x, int y) override;
};
