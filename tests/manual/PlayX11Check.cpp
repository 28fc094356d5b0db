// The play page on the real window system, for a check by eye: the real sheet, search and player
// (videos from HOME), with made-up network and power readers that pass the reception test. Like a
// user it presses "Testen", scans as the scan page's check does until two channels are counted,
// opens "Abspielen", and later presses "Kanal +". It prints what it sees and saves the sheet as
// PREFIX-N.png (PREFIX: its first argument): two pictures of the first channel, one of the second.
#include "pages/MainDialog.h"
#include "pages/play/PlayPage.h"
#include "pages/scan/ScanPage.h"
#include "res/resource.h"
#include "tests/manual/UserSteps.h"
#include "tests/support/SheetFixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <cstdio>

namespace {

// Keeps the signal in the target band, as a user following the drift does, until nChannels are counted.
bool ScanFor(CScanPage* pPage, int nChannels)
{
    BringGainIntoBand(pPage);
    for (int i = 0; i < 1500 && pPage->m_nChannels < nChannels; ++i)
        FollowDrift(pPage, 1);
    return pPage->m_nChannels >= nChannels;
}

void Shoot(CMainDialog* pSheet, const QString& strPrefix, int n)
{
    pSheet->GetSafeHwnd()->grab().save(QStringLiteral("%1-%2.png").arg(strPrefix).arg(n));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString strPrefix = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("play");
    RegisterTestResources();
    SheetFixture fixture; // its recorder answers "Bestanden" at once
    CMainDialog* pSheet = fixture.Sheet();
    CScanPage* pScan = PassTestAndOpenScan(pSheet);
    const bool bFound = ScanFor(pScan, 2);
    std::printf("reception test: %s; %d files, %d channels%s\n", pSheet->m_bAdapterTested ? "passed" : "failed",
                pScan->m_lstFiles.GetCount(), pScan->m_nChannels, bFound ? "" : " (fewer than wanted)");

    QTabBar* pTabs = pSheet->GetTabControl();
    QTest::mouseClick(pTabs, Qt::LeftButton, {}, pTabs->tabRect(kPlayPage).center());
    auto& play = fixture.Play();
    auto* pUp = qobject_cast<QPushButton*>(play.GetDlgItem(res::IDC_CHANNEL_UP)->GetSafeHwnd());
    auto* pPlayPause = qobject_cast<QPushButton*>(play.GetDlgItem(res::IDC_PLAY_PAUSE)->GetSafeHwnd());
    QTest::qWait(1000);
    std::printf("page %d, channel %d (%s), button \"%s\", Kanal + %s\n", pSheet->GetActiveIndex(), play.m_nChannel,
                qPrintable(pScan->m_lstFiles.GetAt(play.m_nChannel)), qPrintable(pPlayPause->text()),
                pUp->isEnabled() ? "enabled" : "disabled");
    Shoot(pSheet, strPrefix, 1);
    QTest::qWait(400);
    Shoot(pSheet, strPrefix, 2);
    QTest::mouseClick(pUp, Qt::LeftButton);
    QTest::qWait(1000);
    std::printf("after Kanal +: channel %d (%s), button \"%s\"\n", play.m_nChannel,
                qPrintable(pScan->m_lstFiles.GetAt(play.m_nChannel)), qPrintable(pPlayPause->text()));
    Shoot(pSheet, strPrefix, 3);
    std::printf("message boxes: %zu\n", fixture.Boxes().m_boxes.size());
    return 0;
}
