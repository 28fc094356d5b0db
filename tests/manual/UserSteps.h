#pragma once
// What a user does in the checks by hand on a real display: pass the reception test, open the scan
// page, bring the gain into the band and keep the phase on the drift, all with real input events.
class CMainDialog;
class CScanPage;

// Presses "Testen" (the made-up readers let it pass) and clicks the "Scannen" tab.
CScanPage* PassTestAndOpenScan(CMainDialog* pSheet);
// 100 to 25: two pages of 40 down, five steps up.
void BringGainIntoBand(CScanPage* pPage);
// Follows the drift with the phase keys every 20 ms, nSteps times.
void FollowDrift(CScanPage* pPage, int nSteps);
