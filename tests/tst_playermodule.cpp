// The player control as the program makes it: through the player module, which is loaded only
// when the first control is made (with Qt Multimedia, and FFmpeg quiet when the program asked so),
// and whose control the program's own window layer then sees.
#include "tests/support/TestMain.h"

#include "platform/player/MediaFramework.h"
#include "platform/player/MediaPlayerModule.h"
#include "platform/win/DialogBuilder.h"
#include "platform/win/OleControl.h"
#include "platform/win/ResourceRegistry.h"
#include "platform/win/Wnd.h"
#include "platform/win/WindowClass.h"
#include "res/Resources.h"
#include "res/resource.h"

#include <QTest>

extern "C" {
#include <libavutil/log.h>
}

#include <link.h>

#include <cstring>

namespace {

bool Loaded(const char* pszLibrary)
{
    return ::dl_iterate_phdr(
               [](dl_phdr_info* pInfo, size_t, void* pName) {
                   return std::strstr(pInfo->dlpi_name, static_cast<const char*>(pName)) ? 1 : 0;
               },
               const_cast<char*>(pszLibrary))
        != 0;
}

} // namespace

class TestPlayerModule : public QObject {
    Q_OBJECT
private slots:
    void controlMadeByTheModuleWhenFirstNeeded()
    {
        res::RegisterResources();
        platform::SetMediaFrameworkQuiet(true);
        platform::RegisterMediaPlayerModule();
        QVERIFY(!Loaded("zeltafinder-player"));
        QVERIFY(!Loaded("libQt6Multimedia"));
        QVERIFY(av_log_get_level() > AV_LOG_FATAL);

        QWidget dialog;
        const platform::CDialogBuilder builder(dialog.font());
        builder.Build(*platform::CResourceRegistry::Instance().FindDialog(res::IDD_PLAY), &dialog);
        QVERIFY(Loaded("zeltafinder-player"));
        QVERIFY(Loaded("libQt6Multimedia"));
        QCOMPARE(av_log_get_level(), AV_LOG_FATAL);

        auto* pControl = qobject_cast<platform::COleControl*>(platform::FindDlgItem(&dialog, res::IDC_PLAYER));
        QVERIFY2(pControl, "the player's place holds no control of the window layer");
        QVERIFY(pControl->QueryDispatch());
        const auto children = pControl->findChildren<QWidget*>();
        QVERIFY(std::any_of(children.begin(), children.end(), [](const QWidget* pChild) {
            return platform::GetClassNameA(pChild) == "WMPVideoWindow";
        }));
    }
};

ZF_TEST_MAIN(TestPlayerModule)
#include "tst_playermodule.moc"
