#pragma once
// The application's main window, never shown. It owns the sheet and the four
// pages; its destruction ends the program.
#include "app/ClientView.h"
#include "pages/feedback/FeedbackPage.h"
#include "pages/play/PlayPage.h"
#include "pages/scan/ScanPage.h"
#include "pages/settings/SettingsPage.h"
#include "platform/win/FrameWnd.h"

class CMainDialog;

class CMainFrame : public platform::CFrameWnd {
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    bool OnCmdMsg(platform::UINT nID) override;

    CClientView m_wndView;
    CMainDialog* m_pSheet;
    CSettingsPage m_pageSettings;
    CScanPage m_pageScan;
    CPlayPage m_pagePlay;
    CFeedbackPage m_pageFeedback;

protected:
    int OnCreate() override;
    void OnSetFocus() override;
    void OnDestroy() override;
};
