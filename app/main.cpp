#include "app/DesktopSession.h"
#include "app/WizardApp.h"
#include "platform/player/MediaFramework.h"
#include "platform/player/MediaPlayerModule.h"
#include "platform/win/ClipboardKeeper.h"
#include "res/Resources.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (platform::CClipboardKeeper::IsKeeperCommandLine(argc, argv))
        return platform::CClipboardKeeper::Run(argc, argv);
    if (!CDesktopSession::Prepare())
        return 1;
    // The check loads the player's libraries in a copy of the program while the program starts Qt
    // and builds the sheet; it is started while the program still runs one thread.
    platform::RegisterMediaPlayerModule();
    platform::StartMediaFrameworkCheck();
    QApplication app(argc, argv);
    CDesktopSession::LeaveDisplayToQt();
    res::RegisterResources();
    CWizardApp theApp;
    if (!theApp.InitInstance())
        return 0;
    return QApplication::exec();
}
