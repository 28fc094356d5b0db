// The feedback page on the real window system, for a check from outside: made-up scan values, a
// fixed clock and the real clipboard. It shows the page, presses "Kopieren" once the file "copy"
// appears in the folder given as its first argument, and leaves the success box open. It creates
// "page-ready" and "box-ready" in that folder once each is on the screen. Closing the sheet ends it
// as it ends the real program. With "long" as its second argument, the user's fields hold as much
// as the edits take: 32,767 times "ü" and "9".
#include "app/MainFrame.h"
#include "pages/MainDialog.h"
#include "platform/testing/FakeClock.h"
#include "platform/win/ClipboardKeeper.h"
#include "platform/win/WinApp.h"
#include "res/resource.h"
#include "tests/support/FakeMachine.h"
#include "tests/support/SheetFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace {

// 2026-12-31 23:59:59 UTC.
constexpr std::time_t kShownTime = 1798761599;

void Touch(const QString& strPath)
{
    QFile file(strPath);
    file.open(QIODevice::WriteOnly);
}

} // namespace

int main(int argc, char* argv[])
{
    // The program starts itself again to keep the clipboard.
    if (platform::CClipboardKeeper::IsKeeperCommandLine(argc, argv))
        return platform::CClipboardKeeper::Run(argc, argv);
    QApplication app(argc, argv);
    if (argc < 2 || argc > 3)
        return 2;
    const bool bLong = argc == 3 && QByteArrayView(argv[2]) == "long";
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    RegisterTestResources();
    FakeMachine machine;
    auto pClock = std::make_unique<platform::CFakeClock>();
    pClock->Set(kShownTime);
    platform::InstallClock(std::move(pClock));
    // The real clipboard, and the real program's way to its end.
    platform::CWinApp theApp;
    theApp.InitInstance();
    QApplication::setQuitOnLastWindowClosed(false);

    auto* pFrame = new CMainFrame;
    theApp.m_pMainWnd = pFrame;
    pFrame->LoadFrame(res::IDR_MAINFRAME);
    pFrame->m_pageScan.m_nChannels = 3;
    pFrame->m_pageScan.m_nGain = 120;
    pFrame->m_pageScan.m_nPhase = 80;
    pFrame->m_pSheet->SetActivePage(kFeedbackPage);
    CFeedbackPage& page = pFrame->m_pageFeedback;
    qobject_cast<QLineEdit*>(page.GetDlgItem(res::IDC_UTILITY)->GetSafeHwnd())
        ->insert(bLong ? QString(32767, u'ü') : QStringLiteral("Überlandwerk Süd"));
    qobject_cast<QLineEdit*>(page.GetDlgItem(res::IDC_QUALITY)->GetSafeHwnd())
        ->insert(bLong ? QString(32767, u'9') : QStringLiteral("2"));

    QTimer poll;
    bool bPageShown = false;
    bool bCopied = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!bPageShown && pFrame->m_pSheet->GetSafeHwnd()->isVisible()) {
            bPageShown = true;
            Touch(folder.filePath(QStringLiteral("page-ready")));
        } else if (bPageShown && !bCopied && folder.exists(QStringLiteral("copy"))) {
            bCopied = true;
            // Pressed from a timer of its own: this one goes on in the box's event loop.
            QTimer::singleShot(0, qobject_cast<QPushButton*>(page.GetDlgItem(res::IDC_COPY)->GetSafeHwnd()), &QPushButton::click);
        } else if (bCopied && QApplication::activeModalWidget()) {
            poll.stop();
            Touch(folder.filePath(QStringLiteral("box-ready")));
        }
    });
    poll.start(50);
    return QApplication::exec();
}
