#pragma once
// The program's only visible window: the tabbed sheet that carries the state
// the pages share.
#include "platform/win/PropertyPage.h"
#include "platform/win/PropertySheet.h"

class CScanPage;

// The pages' indices on the sheet, in the order the frame adds them.
constexpr int kSettingsPage = 0;
constexpr int kScanPage = 1;
constexpr int kPlayPage = 2;
constexpr int kFeedbackPage = 3;

class CMainDialog : public platform::CPropertySheet {
    Q_OBJECT
public:
    CMainDialog(const QString& strCaption, platform::CWnd* pParentWnd, platform::UINT iSelectPage);

    // The sheet that a page of this program sits on, once the page's window exists.
    static CMainDialog* Of(const platform::CPropertyPage* pPage);
    // The refusal protocol of a page's OnSetActive: the warning, then, once the box is closed,
    // a posted change to the earlier page. Returns the page's answer: the activation itself is
    // accepted, so the refused page is current until the posted change runs.
    bool RefuseActivation(const QString& strWarning, int nEarlierPage);
    // The scan page, whose results the later pages read.
    CScanPage* GetScanPage() const;

    bool m_bAdapterTested; // the selected card passed the reception test
    bool m_bChannelFound;  // the scan has counted a channel since the start

protected:
    void OnClose() override;
    void OnMove(int x, int y) override;
};
