#pragma once
// The application object: creates the hidden frame, which in turn shows the sheet, while the media
// framework is checked.
#include "platform/win/WinApp.h"

class CWizardApp : public platform::CWinApp {
public:
    bool InitInstance() override;
};
