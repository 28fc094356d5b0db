// How fast the play page shows a clip, and at what cost, on the real window system: the real sheet,
// search and player (videos from HOME: put one clip there), with made-up network and power readers.
// Like a user it passes the reception test, scans until a channel is counted and opens "Abspielen";
// after two seconds of playing it counts, for SECONDS (its first argument, default 20), the frames
// painted in the video window (a paint that shows another picture than the paint before: the window
// swaps between two buffers), and the process's CPU time (user and system, all threads) over the
// same time. Prints the video window's
// size, the frames a second and the CPU share of one core.
#include "pages/MainDialog.h"
#include "pages/play/PlayPage.h"
#include "pages/scan/ScanPage.h"
#include "platform/player/MediaPlayerControl.h"
#include "platform/player/VideoWindow.h"
#include "res/resource.h"
#include "tests/manual/UserSteps.h"
#include "tests/support/SheetFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <cstdio>

#include <sys/resource.h>

namespace {

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Counts the paints of the video window that show a new picture.
class PaintedFrames : public QObject {
public:
    explicit PaintedFrames(const platform::CVideoWindow* pVideo)
        : m_pVideo(pVideo)
    {
    }

    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pObject == m_pVideo && pEvent->type() == QEvent::Paint) {
            const uchar* pBits = m_pVideo->GetPicture().constBits();
            if (pBits != m_pLast)
                ++m_nFrames;
            m_pLast = pBits;
        }
        return false;
    }

    int m_nFrames = 0;

private:
    const platform::CVideoWindow* m_pVideo;
    const uchar* m_pLast = nullptr;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int nSeconds = argc > 1 ? QByteArray(argv[1]).toInt() : 20;
    RegisterTestResources();
    SheetFixture fixture; // its recorder answers "Bestanden" at once
    CMainDialog* pSheet = fixture.Sheet();
    CScanPage* pScan = PassTestAndOpenScan(pSheet);
    BringGainIntoBand(pScan);
    for (int i = 0; i < 1500 && pScan->m_nChannels < 1; ++i)
        FollowDrift(pScan, 1);
    if (pScan->m_nChannels < 1) {
        std::printf("no channel counted (%d files)\n", pScan->m_lstFiles.GetCount());
        return 1;
    }
    QTabBar* pTabs = pSheet->GetTabControl();
    QTest::mouseClick(pTabs, Qt::LeftButton, {}, pTabs->tabRect(kPlayPage).center());
    auto& play = fixture.Play();
    auto* pPlayer = qobject_cast<platform::CMediaPlayerControl*>(play.GetDlgItem(res::IDC_PLAYER)->GetSafeHwnd());
    if (!QTest::qWaitFor([&play] { return play.m_bPlaying; }, 30000)) {
        std::printf("the clip does not play\n");
        return 1;
    }
    QTest::qWait(2000);

    const platform::CVideoWindow* pVideo = pPlayer->GetVideoWindow();
    PaintedFrames painted(pVideo);
    // The frames the presenter handed to the relay, for comparison.
    const std::uint64_t nShownAtStart = pPlayer->GetFramesShown();
    const double dCpuStart = CpuSeconds();
    QElapsedTimer clock;
    clock.start();
    pPlayer->GetVideoWindow()->installEventFilter(&painted);
    // The event loop as the program runs it: QTest::qWait would wake the process every 10 ms.
    QEventLoop loop;
    QTimer::singleShot(nSeconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const int nFrames = painted.m_nFrames;
    const auto nHandedOver = int(pPlayer->GetFramesShown() - nShownAtStart);
    const double dWall = double(clock.elapsed()) / 1000.0;
    const double dCpu = CpuSeconds() - dCpuStart;
    std::printf("file %s, video window %dx%d, still playing: %s\n", qPrintable(pScan->m_lstFiles.GetAt(0)),
                pVideo->width(), pVideo->height(), play.m_bPlaying ? "yes" : "no");
    std::printf("%d frames in %.1f s: %.1f frames a second (the presenter handed over %d); CPU %.2f s: %.0f %% of a "
                "core\n",
                nFrames, dWall, double(nFrames) / dWall, nHandedOver, dCpu, 100.0 * dCpu / dWall);
    const auto [nSynced, dMean, dLargest] = pPlayer->GetSyncStats();
    std::printf("picture against sound: %llu frames measured, mean %+.1f ms, largest %.1f ms\n",
                static_cast<unsigned long long>(nSynced), 1000.0 * dMean, 1000.0 * dLargest);
    return 0;
}
