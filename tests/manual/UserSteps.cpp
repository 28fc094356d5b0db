/*
 * Plays the user's part on the real widgets with synthetic clicks and key presses; the page's
 * members are read just to learn where to steer, and nothing on it is set directly.
 */
#include "tests/manual/UserSteps.h"

#include "pages/MainDialog.h"
#include "pages/scan/ScanPage.h"
#include "platform/win/TrackbarControl.h"
#include "res/resource.h"

#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {

platform::CTrackbarControl* Slider(const CScanPage* pPage, int nID)
{
    return qobject_cast<platform::CTrackbarControl*>(pPage->GetDlgItem(nID)->GetSafeHwnd());
}

} // namespace

CScanPage* PassTestAndOpenScan(CMainDialog* pSheet)
{
    QTest::qWait(300);
    QTest::mouseClick(qobject_cast<QPushButton*>(pSheet->GetPage(kSettingsPage)->GetDlgItem(res::IDC_TEST)->GetSafeHwnd()),
                      Qt::LeftButton);
    QTabBar* pTabs = pSheet->GetTabControl();
    QTest::mouseClick(pTabs, Qt::LeftButton, {}, pTabs->tabRect(kScanPage).center());
    QTest::qWait(200);
    return pSheet->GetScanPage();
}

void BringGainIntoBand(CScanPage* pPage)
{
    platform::CTrackbarControl* pGain = Slider(pPage, res::IDC_GAIN);
    // The keys move the slider from where it stands, so the result holds for a start at 100, and a
    // second call would end elsewhere.
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(pGain, Qt::Key_PageDown);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(pGain, Qt::Key_Right);
}

void FollowDrift(CScanPage* pPage, int nSteps)
{
    platform::CTrackbarControl* pPhase = Slider(pPage, res::IDC_PHASE);
    for (int i = 0; i < nSteps; ++i) {
        QTest::qWait(20);
        // A drift of 30 sends the slider to 70. The slider must be able to reach the wanted
        // position, or the loops below never end.
        const int nWanted = 100 - pPage->m_nDrift;
        while (pPhase->GetPos() < nWanted)
            QTest::keyClick(pPhase, Qt::Key_Right);
        while (pPhase->GetPos() > nWanted)
            QTest::keyClick(pPhase, Qt::Key_Left);
    }
}
