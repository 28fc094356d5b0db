// The scan page on the real window system, for a check by eye: the real sheet, folder lookup and
// search (documents from HOME), with made-up network and power readers that pass the reception
// test. Like a user it presses "Testen", opens "Scannen", brings the gain to 25 with the keyboard
// and keeps the phase on the drift with the arrow keys. Every second it prints files, channels
// and the label; every fourth it saves the sheet as PREFIX-N.png (PREFIX: its first argument).
#include "pages/MainDialog.h"
#include "pages/scan/ScanPage.h"
#include "res/resource.h"
#include "tests/manual/UserSteps.h"
#include "tests/support/SheetFixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString strPrefix = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("scan");
    RegisterTestResources();
    SheetFixture fixture; // its recorder answers "Bestanden" at once
    CMainDialog* pSheet = fixture.Sheet();
    CScanPage* pPage = PassTestAndOpenScan(pSheet);
    BringGainIntoBand(pPage);
    std::printf("reception test: %s; gain %d\n", pSheet->m_bAdapterTested ? "passed" : "failed", pPage->m_nGain);
    for (int nSecond = 1; nSecond <= 12; ++nSecond) {
        FollowDrift(pPage, 50);
        std::printf("%2d s: %d files, %d channels, label \"%s\", chart column %d, search state %d\n", nSecond,
                    pPage->m_lstFiles.GetCount(), pPage->m_nChannels,
                    qPrintable(pPage->GetDlgItem(res::IDC_CHANNELS_FOUND)->GetSafeHwnd()->property("text").toString()),
                    pPage->m_wndScanner.GetPos(), pPage->m_nSearchState.load());
        if (nSecond % 4 == 0)
            pSheet->GetSafeHwnd()->grab().save(QStringLiteral("%1-%2.png").arg(strPrefix).arg(nSecond));
    }
    for (int i = 0; i < pPage->m_lstFiles.GetCount(); ++i)
        std::printf("channel %d: %s\n", i, qPrintable(pPage->m_lstFiles.GetAt(i)));
    return 0;
}
