// The player control as the program makes it: through the player module, which the start check
// loads in a copy of the program and the program itself only when it makes its first control (with
// the codec libraries, and FFmpeg quiet when the program asked so); whose control the program's own
// window layer then sees; and without which the program does not start.
#include "tests/support/TestMain.h"

#include "app/WizardApp.h"
#include "platform/player/MediaFramework.h"
#include "platform/player/MediaPlayerModule.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/win/DialogBuilder.h"
#include "platform/win/OleControl.h"
#include "platform/win/ResourceRegistry.h"
#include "platform/win/Wnd.h"
#include "platform/win/WindowClass.h"
#include "res/Resources.h"
#include "res/resource.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

extern "C" {
#include <libavutil/log.h>
}

#include <link.h>

#include <cstring>

namespace {

// Walks the shared objects mapped into the process. dl_iterate_phdr stops at the first callback
// that returns nonzero and hands that value back, so nonzero means a match. The text may stand in
// any part of the path.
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
    void theStartCheckPassesAndTheFirstControlLoadsTheModule()
    {
        res::RegisterResources();
        platform::SetMediaFrameworkQuiet(true);
        platform::RegisterMediaPlayerModule();
        QVERIFY(platform::InitMediaFramework());
        // The check's copy loaded it; the program pays for it when it needs a player.
        QVERIFY(!Loaded("zeltafinder-player"));
        QVERIFY(!Loaded("libavcodec"));
        QVERIFY(av_log_get_level() > AV_LOG_FATAL);

        QWidget dialog;
        const platform::CDialogBuilder builder(dialog.font());
        builder.Build(*platform::CResourceRegistry::Instance().FindDialog(res::IDD_PLAY), &dialog);
        QVERIFY(Loaded("zeltafinder-player"));
        QVERIFY(Loaded("libavcodec"));
        QCOMPARE(av_log_get_level(), AV_LOG_FATAL);

        auto* pControl = qobject_cast<platform::COleControl*>(platform::FindDlgItem(&dialog, res::IDC_PLAYER));
        QVERIFY2(pControl, "the player's place holds no control of the window layer");
        QVERIFY(pControl->QueryDispatch());
        const auto children = pControl->findChildren<QWidget*>();
        QVERIFY(std::any_of(children.begin(), children.end(), [](const QWidget* pChild) {
            return platform::GetClassNameA(pChild) == "WMPVideoWindow";
        }));
    }

    void withoutAWorkingModuleTheProgramShowsTheStartBoxAndEnds_data()
    {
        QTest::addColumn<QString>("strModule");
        QTest::newRow("missing") << QStringLiteral("missing");
        QTest::newRow("not a library") << QStringLiteral("text");
        QTest::newRow("needs a function no program has") << QStringLiteral(ZF_UNLINKABLE_MODULE);
        QTest::newRow("a library without the entries") << QStringLiteral(ZF_MODULE_WITHOUT_ENTRIES);
        QTest::newRow("ends the process as it loads") << QStringLiteral(ZF_DYING_MODULE);
    }

    void withoutAWorkingModuleTheProgramShowsTheStartBoxAndEnds()
    {
        QFETCH(QString, strModule);
        const QTemporaryDir folder;
        QVERIFY(folder.isValid());
        if (strModule == QStringLiteral("missing") || strModule == QStringLiteral("text")) {
            const QString strPath = folder.filePath(QStringLiteral("zeltafinder-player.so"));
            // Constructing a QFile creates nothing, so the "missing" row keeps a path without a
            // file. For "text", the destructor at the end of this block flushes the bytes to disk
            // before the module is tried.
            QFile text(strPath);
            if (strModule == QStringLiteral("text"))
                QVERIFY(text.open(QIODevice::WriteOnly) && text.write("not a module\n") > 0);
            strModule = strPath;
        }
        platform::RegisterMediaPlayerModule(strModule);

        // Has to exist before InitInstance runs, or the start box would not be found in m_boxes.
        platform::CMessageBoxRecorder boxes;
        CWizardApp app;
        QVERIFY(!app.InitInstance());
        QCOMPARE(boxes.m_boxes.size(), size_t{1});
        QCOMPARE(boxes.m_boxes[0].nType, platform::MB_OK);
        QCOMPARE(boxes.m_boxes[0].strCaption, QStringLiteral("Zeltafinder"));
        QCOMPARE(boxes.m_boxes[0].strText, platform::AfxLoadString(res::IDS_MEDIA_INIT_FAILED));
        // topLevelWidgets lists hidden windows too, so a main window that was made but never shown
        // would also fail here.
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
        QVERIFY(!app.m_pMainWnd);
    }
};

ZF_TEST_MAIN(TestPlayerModule)
#include "tst_playermodule.moc"
