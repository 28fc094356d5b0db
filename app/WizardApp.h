#pragma once
// The application object: checks the media framework and creates the hidden
// frame, which in turn shows the sheet.
#include "platform/win/WinApp.h"

class CWizardApp : public platform::CWinApp {
public:
    bool InitInstance() override;
};
