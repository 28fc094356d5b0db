// The scan page in a real sheet: the simulator step by step (the numbers computed from the
// program's generator), the channel count, the sliders, the timer, and the media search worker
// beside the page.
#include "tests/support/RefusalTexts.h"
#include "tests/support/SheetFixture.h"
#include "tests/support/SliderHandle.h"
#include "tests/support/TempTree.h"
#include "tests/support/TestMain.h"
#include "tests/support/WindowTimers.h"

#include "pages/play/PlayPage.h"
#include "pages/scan/ScanPage.h"
#include "platform/base/RandomGenerator.h"
#include "platform/testing/FakeShellFolders.h"
#include "platform/testing/ThreadCreationFailure.h"
#include "platform/win/TrackbarControl.h"
#include "res/resource.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QLabel>
#include <QScopeGuard>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <future>

namespace {

constexpr double k = 1.0 / 1120.0;
constexpr int kNever = 1 << 30; // odds at which only a draw of 0 starts a spike or a burst

// The draws of the next tick of a resting burst, from a copy of the program's generator.
struct Draws {
    int r1, r2, r3, r4, r5;
};
Draws PeekTick(int nSkip = 0)
{
    platform::CRandomGenerator generator = platform::GetRandomGenerator();
    for (int i = 0; i < nSkip * 5; ++i)
        generator.Next();
    return {generator.Next(), generator.Next(), generator.Next(), generator.Next(), generator.Next()};
}

// Moves the generator on until the next nTicks resting ticks start neither a spike nor a burst.
void SkipToCleanTicks(int nTicks)
{
    for (int i = 0; i < nTicks; ++i) {
        const Draws draws = PeekTick(i);
        if (draws.r4 == 0 || draws.r5 == 0) {
            platform::rand();
            i = -1;
        }
    }
}

// The search's folders: a tree of the test's own (or none: the documents lookup fails).
struct SearchFolders {
    explicit SearchFolders(const std::string& strDocuments = {}, std::function<void(int)> onLookup = {})
    {
        auto pFolders = std::make_unique<platform::CFakeShellFolders>();
        pFolders->SetOnLookup(std::move(onLookup));
        if (!strDocuments.empty()) {
            pFolders->SetFolder(platform::CSIDL_PERSONAL, strDocuments);
            pFolders->SetRootFolder(strDocuments);
        }
        platform::InstallShellFolders(std::move(pFolders));
    }
    ~SearchFolders() { platform::InstallShellFolders(nullptr); }
    SearchFolders(const SearchFolders&) = delete;
    SearchFolders& operator=(const SearchFolders&) = delete;
};

// A sheet on the scan page, its card tested, the chart 200 pixels high (half-height 100).
struct ScanSheet {
    explicit ScanSheet(const std::string& strDocuments = {}, std::function<void(int)> onLookup = {})
        : folders(strDocuments, std::move(onLookup))
    {
        fixture.Sheet()->m_bAdapterTested = true;
        fixture.Sheet()->SetActivePage(kScanPage);
        pPage = fixture.Sheet()->GetScanPage();
        QWidget* pChart = pPage->m_wndScanner.GetSafeHwnd();
        pChart->resize(pChart->width(), 200 + 2 * qobject_cast<QFrame*>(pChart)->frameWidth());
    }

    // The simulator with drift, spike and burst at rest and neither starting on their own.
    void Calm(int nGain)
    {
        pPage->m_nGain = nGain;
        pPage->m_nPhase = 100;
        pPage->m_nSpikeOdds = kNever;
        pPage->m_nBurstOdds = kNever;
    }
    // One tick from drift 0, no spike and divisor 1; the sample it drew.
    CFreqSample CalmTick()
    {
        pPage->m_nDrift = 0;
        pPage->m_dSpike = 0.0;
        pPage->m_dBurst = 0.0;
        pPage->SimulateTick();
        return LastSample();
    }
    CFreqSample LastSample() const
    {
        const CFreqScanner& chart = pPage->m_wndScanner;
        return chart.GetSamples()[static_cast<size_t>((chart.GetPos() + chart.GetCapacity() - 1) % chart.GetCapacity())];
    }
    QString Label() const { return qobject_cast<QLabel*>(pPage->GetDlgItem(res::IDC_CHANNELS_FOUND)->GetSafeHwnd())->text(); }
    platform::CTrackbarControl* Slider(int nID) const
    {
        return qobject_cast<platform::CTrackbarControl*>(pPage->GetDlgItem(nID)->GetSafeHwnd());
    }

    SearchFolders folders;
    SheetFixture fixture;
    CScanPage* pPage;
};

// The height at which the slider's groove runs, below its tick marks.
int GrooveY(const QSlider* pSlider)
{
    return SliderHandleRect(pSlider).center().y();
}

// Waits until the worker has ended or the time is up.
bool WaitForSearchEnd(const CScanPage* pPage)
{
    return QTest::qWaitFor([&] { return pPage->m_nSearchState == CScanPage::kFinished; }, 20000);
}

} // namespace

class TestScanPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RegisterTestResources();
        // 100 folders, each with one video among 200 other files: the walk takes a while after
        // its first finds, and 32 entries are reached before its end.
        QList<QByteArray> lines;
        for (int nFolder = 0; nFolder < 100; ++nFolder) {
            const QByteArray folder = "docs/f" + QByteArray::number(nFolder);
            lines << "f " + folder + "/clip.avi";
            for (int nFile = 0; nFile < 200; ++nFile)
                lines << "f " + folder + "/note" + QByteArray::number(nFile) + ".txt";
        }
        QVERIFY(m_tree.Make(lines));
    }
    void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void refusedOpeningBuildsThePageButRunsNothing()
    {
        const SearchFolders folders(m_tree.Path("docs"));
        SheetFixture fixture;
        CScanPage* pPage = fixture.Sheet()->GetScanPage();
        fixture.Sheet()->SetActivePage(kScanPage);
        QVERIFY(Settle());
        QCOMPARE(fixture.BoxTexts(), QStringList{kScanWarning});
        QCOMPARE(fixture.Sheet()->GetActiveIndex(), kSettingsPage);
        QCOMPARE(pPage->m_sliderGain.GetPos(), 100);
        QCOMPARE(pPage->m_nGain, 100);
        QCOMPARE(pPage->m_nPhase, 100);
        QCOMPARE(pPage->m_nSampleTimer, platform::UINT_PTR(0));
        QVERIFY(pPage->m_pSearchThread);
        QCOMPARE(pPage->m_nSearchState.load(), CScanPage::kRunning);
        QTest::qWait(100);
        QCOMPARE(pPage->m_lstFiles.GetCount(), 0); // created paused: nothing searched yet

        fixture.Sheet()->m_bAdapterTested = true;
        QVERIFY(fixture.Sheet()->SetActivePage(kScanPage));
        QCOMPARE(pPage->m_nSampleTimer, platform::UINT_PTR(42));
        QVERIFY(WaitForSearchEnd(pPage));
        QCOMPARE(pPage->m_lstFiles.GetCount(), 32);
        QVERIFY(pPage->m_pSearchThread->HasEnded());
    }

    void band_data()
    {
        QTest::addColumn<int>("nGain");
        QTest::addColumn<bool>("bAllInside");
        for (int nGain = 17; nGain <= 32; ++nGain)
            QTest::addRow("gain %d", nGain) << nGain << (nGain >= 19 && nGain <= 30);
    }
    // Half-height 100, phase 100, drift 0, no spike, divisor 1: the sample is the gain plus the
    // noise of r1 above and of r2 below the centre line.
    void band()
    {
        QFETCH(int, nGain);
        QFETCH(bool, bAllInside);
        ScanSheet scan;
        QCOMPARE(scan.pPage->m_wndScanner.GetHalfHeight(), 100);
        scan.Calm(nGain);
        int nOutside = 0;
        for (int i = 0; i < 600; ++i) {
            SkipToCleanTicks(1);
            const Draws draws = PeekTick();
            scan.pPage->m_nInBandCount = 0;
            const CFreqSample sample = scan.CalmTick();
            QCOMPARE(sample.dHigh, draws.r1 * k + nGain);
            QCOMPARE(sample.dLow, -(draws.r2 * k + nGain));
            if (scan.pPage->m_nInBandCount == 1)
                continue;
            ++nOutside;
            // Only an end beyond a border puts it outside: below 19 or at 60 and more.
            const double dNear = std::min(draws.r1, draws.r2) * k + nGain;
            const double dFar = std::max(draws.r1, draws.r2) * k + nGain;
            QVERIFY2(dNear < 19.0 || dFar >= 60.0, qPrintable(QString::number(i)));
        }
        QCOMPARE(nOutside == 0, bAllInside);
    }

    void runCountsChannelsUpToTheFiles()
    {
        ScanSheet scan;
        QVERIFY(WaitForSearchEnd(scan.pPage)); // the documents lookup fails: no file from the search
        scan.pPage->m_lstFiles.AddTail(QStringLiteral("/v/a.avi"));
        scan.pPage->m_lstFiles.AddTail(QStringLiteral("/v/b.avi"));
        scan.Calm(25);
        SkipToCleanTicks(51 * 3);
        for (int i = 0; i < 50; ++i)
            scan.CalmTick();
        QCOMPARE(scan.pPage->m_nInBandCount, 50);
        QCOMPARE(scan.pPage->m_nChannels, 0);
        QCOMPARE(scan.Label(), QStringLiteral("0 Kanäle gefunden"));
        QVERIFY(!scan.fixture.Sheet()->m_bChannelFound);
        scan.CalmTick();
        QCOMPARE(scan.pPage->m_nChannels, 1);
        QCOMPARE(scan.pPage->m_nInBandCount, 0);
        QCOMPARE(scan.Label(), QStringLiteral("1 Kanäle gefunden"));
        QCOMPARE(scan.pPage->GetDlgItem(res::IDC_CHANNELS_FOUND)->GetSafeHwnd()->accessibleName(), QStringLiteral("1 Kanäle gefunden"));
        QVERIFY(scan.fixture.Sheet()->m_bChannelFound);
        for (int i = 0; i < 51; ++i)
            scan.CalmTick();
        QCOMPARE(scan.pPage->m_nChannels, 2);
        QCOMPARE(scan.Label(), QStringLiteral("2 Kanäle gefunden"));
        // As many channels as files: a full run counts nothing and still starts again.
        for (int i = 0; i < 51; ++i)
            scan.CalmTick();
        QCOMPARE(scan.pPage->m_nChannels, 2);
        QCOMPARE(scan.pPage->m_nInBandCount, 0);
        QCOMPARE(scan.Label(), QStringLiteral("2 Kanäle gefunden"));
    }

    void chartIsDescribedButItsSamplesAreNotAnnounced()
    {
        ScanSheet scan;
        QWidget* pChart = scan.pPage->m_wndScanner.GetSafeHwnd();
        QAccessibleInterface* pAccessible = QAccessible::queryAccessibleInterface(pChart);
        const QString strDescription = pAccessible->text(QAccessible::Description);
        for (const char* pszShown : {"Empfangssignal", "dunkelgrünen Bereich", "roten Bereich"})
            QVERIFY2(strDescription.contains(QString::fromUtf8(pszShown)), qPrintable(strDescription));

        // A screen reader hears of what changes in what it is told; the samples change none of it.
        const auto told = [pAccessible] {
            return QStringList{pAccessible->text(QAccessible::Name), pAccessible->text(QAccessible::Description),
                               pAccessible->text(QAccessible::Value)};
        };
        const QStringList before = told();
        scan.pPage->m_lstFiles.AddTail(QStringLiteral("/v/a.avi"));
        scan.Calm(25);
        SkipToCleanTicks(60);
        for (int i = 0; i < 60; ++i)
            scan.CalmTick();
        QCOMPARE(told(), before);
        // The channel found is told.
        QCOMPARE(scan.pPage->m_nChannels, 1);
        QCOMPARE(scan.pPage->GetDlgItem(res::IDC_CHANNELS_FOUND)->GetSafeHwnd()->accessibleName(), QStringLiteral("1 Kanäle gefunden"));
    }

    void sampleOutsideEndsTheRun()
    {
        ScanSheet scan;
        scan.Calm(25);
        SkipToCleanTicks(31);
        for (int i = 0; i < 30; ++i)
            scan.CalmTick();
        QCOMPARE(scan.pPage->m_nInBandCount, 30);
        scan.pPage->m_nGain = 100; // beyond the red borders on both sides
        scan.CalmTick();
        QCOMPARE(scan.pPage->m_nInBandCount, 0);
    }

    void burstInNumbers()
    {
        ScanSheet scan;
        scan.Calm(25);
        CScanPage* pPage = scan.pPage;
        pPage->m_dBurst = 1.1;
        const QList<double> rising{1.65, 2.475, 3.7125, 5.56875, 8.353125, 12.5296875, 18.79453125, 28.191796875};
        for (const double dExpected : rising) {
            pPage->SimulateTick();
            QVERIFY(std::fabs(pPage->m_dBurst - dExpected) < 1e-9);
        }
        pPage->m_dSpike = 0.0;
        pPage->m_nDrift = 0;
        const Draws turn = PeekTick();
        pPage->SimulateTick();
        QVERIFY(std::fabs(pPage->m_dBurst + 28.191796875) < 1e-9);
        if (turn.r4 != 0) // the divisor is the magnitude plus 1
            QCOMPARE(scan.LastSample().dHigh, (turn.r1 * k + 25) / (28.191796875 + 1.0));
        // Holding: each tick draws a fifth number; one in 25 lets it fall.
        int nHeld = 0;
        while (PeekTick().r5 % 25 != 0) {
            pPage->SimulateTick();
            QVERIFY(std::fabs(pPage->m_dBurst + 28.191796875) < 1e-9);
            ++nHeld;
        }
        pPage->SimulateTick();
        QCOMPARE(pPage->m_dBurst, -19.5);
        // Falling draws no fifth number.
        for (int nFall = 1; nFall <= 18; ++nFall) {
            platform::CRandomGenerator expected = platform::GetRandomGenerator();
            for (int i = 0; i < 4; ++i)
                expected.Next();
            pPage->SimulateTick();
            QVERIFY2(pPage->m_dBurst < 0.0, qPrintable(QString::number(nFall)));
            platform::CRandomGenerator after = platform::GetRandomGenerator();
            QCOMPARE(after.Next(), expected.Next());
        }
        pPage->SimulateTick();
        QVERIFY(pPage->m_dBurst > 0.0);
        QVERIFY(std::fabs(pPage->m_dBurst - 0.0087963) < 1e-7);
        // Resting: not set back to 0.
        pPage->SimulateTick();
        QVERIFY(pPage->m_dBurst > 0.0087);
        qInfo("held for %d ticks", nHeld);
    }

    void spikeWidensAndDecays()
    {
        ScanSheet scan;
        scan.Calm(25);
        CScanPage* pPage = scan.pPage;
        SkipToCleanTicks(2);
        pPage->m_nSpikeOdds = 1; // every draw starts one
        pPage->m_nDrift = 0;
        pPage->m_dBurst = 0.0;
        Draws draws = PeekTick();
        pPage->SimulateTick();
        QCOMPARE(scan.LastSample().dHigh, draws.r1 * k + 25 + 100.0);
        QCOMPARE(scan.LastSample().dLow, -(draws.r2 * k + 25) - 100.0);
        QCOMPARE(pPage->m_dSpike, 100.0 * (100.0 / 107.0));
        pPage->m_nSpikeOdds = kNever;
        pPage->m_nDrift = 0;
        draws = PeekTick();
        pPage->SimulateTick();
        QVERIFY(std::fabs(scan.LastSample().dHigh - (draws.r1 * k + 25 + 93.45794392523364)) < 1e-9);
        QVERIFY(std::fabs(pPage->m_dSpike - 100.0 * std::pow(100.0 / 107.0, 2)) < 1e-9);
    }

    void leavingAndComingBackKeepsTheSimulation()
    {
        ScanSheet scan;
        CScanPage* pPage = scan.pPage;
        CMainDialog* pSheet = scan.fixture.Sheet();
        QVERIFY(pPage->m_nSampleTimer != 0);
        QVERIFY(pSheet->SetActivePage(kSettingsPage));
        QCOMPARE(pPage->m_nSampleTimer, platform::UINT_PTR(0));
        pPage->m_nDrift = 7;
        pPage->m_dBurst = -25.0;
        pPage->m_dSpike = 50.0;
        pPage->m_nBurstOdds = 300;
        pPage->m_nSpikeOdds = 400;
        pPage->m_nInBandCount = 20;
        const int nPos = pPage->m_wndScanner.GetPos();
        QTest::qWait(60);
        QCOMPARE(pPage->m_wndScanner.GetPos(), nPos); // the chart stands still
        QCOMPARE(pPage->m_nDrift, 7);
        QVERIFY(pSheet->SetActivePage(kScanPage));
        QCOMPARE(pPage->m_nDrift, 7);
        QCOMPARE(pPage->m_dBurst, -25.0);
        QCOMPARE(pPage->m_dSpike, 50.0);
        QCOMPARE(pPage->m_nBurstOdds, 300);
        QCOMPARE(pPage->m_nSpikeOdds, 400);
        QCOMPARE(pPage->m_nInBandCount, 20);
        QCOMPARE(pPage->m_nGain, 100);
        QTRY_VERIFY(pPage->m_wndScanner.GetPos() != nPos); // moving again
    }

    // The samples come every 10 ms, as precisely as the system allows, and only while the page is shown.
    void sampleTimerAsTheSystemRunsIt()
    {
        ScanSheet scan;
        const QList<const QTimer*> timers = RunningTimers(scan.pPage->GetSafeHwnd());
        QCOMPARE(timers.size(), 1);
        QCOMPARE(timers.front()->interval(), 10);
        QCOMPARE(timers.front()->timerType(), Qt::PreciseTimer);
        QVERIFY(scan.fixture.Sheet()->SetActivePage(kSettingsPage));
        QVERIFY(RunningTimers(scan.pPage->GetSafeHwnd()).isEmpty());
    }

    // A chart that is not drawn anew after a sample would stand still on the screen.
    void chartIsDrawnAfterEverySample()
    {
        ScanSheet scan;
        QWidget* pChart = scan.pPage->m_wndScanner.GetSafeHwnd();
        QVERIFY(QTest::qWaitForWindowExposed(pChart->window()));
        // The samples from here on are the test's own.
        scan.pPage->KillTimer(scan.pPage->m_nSampleTimer);
        QVERIFY(Settle());
        PaintCounter paints(pChart);
        for (int i = 0; i < 3; ++i) {
            const int nPaintsBefore = paints.m_nPaints;
            scan.pPage->SimulateTick();
            QTRY_VERIFY(paints.m_nPaints > nPaintsBefore);
        }
    }

    void sliderTicks_data()
    {
        QTest::addColumn<int>("nID");
        QTest::addColumn<int>("nTickInterval");
        QTest::newRow("gain") << res::IDC_GAIN << 5;
        QTest::newRow("phase") << res::IDC_PHASE << 12;
    }
    // Both sliders run over 0 to 200 from the middle, each with its own spacing of tick marks.
    void sliderTicks()
    {
        QFETCH(int, nID);
        QFETCH(int, nTickInterval);
        ScanSheet scan;
        const QSlider* pSlider = scan.Slider(nID);
        QCOMPARE(pSlider->minimum(), 0);
        QCOMPARE(pSlider->maximum(), 200);
        QCOMPARE(pSlider->value(), 100);
        QVERIFY(pSlider->tickPosition() != QSlider::NoTicks);
        QCOMPARE(pSlider->tickInterval(), nTickInterval);
    }

    void anyTimerOfThePageTicks()
    {
        ScanSheet scan;
        QVERIFY(scan.fixture.Sheet()->SetActivePage(kSettingsPage));
        const int nPos = scan.pPage->m_wndScanner.GetPos();
        QCOMPARE(scan.pPage->SetTimer(7, 5), platform::UINT_PTR(7));
        QTRY_VERIFY(scan.pPage->m_wndScanner.GetPos() != nPos);
        scan.pPage->KillTimer(7);
    }

    void workerThatCannotBeCreated()
    {
        const platform::CThreadCreationFailure noThreads;
        ScanSheet scan(m_tree.Path("docs"));
        CScanPage* pPage = scan.pPage;
        QVERIFY(!pPage->m_pSearchThread);
        QCOMPARE(pPage->m_nSearchState.load(), CScanPage::kNotStarted);
        QVERIFY(pPage->m_nSampleTimer != 0);
        scan.Calm(25);
        SkipToCleanTicks(120);
        for (int i = 0; i < 120; ++i)
            scan.CalmTick();
        QVERIFY(scan.fixture.Sheet()->SetActivePage(kSettingsPage));
        QVERIFY(scan.fixture.Sheet()->SetActivePage(kScanPage));
        QCOMPARE(pPage->m_nChannels, 0);
        QCOMPARE(pPage->m_lstFiles.GetCount(), 0);
        QCOMPARE(scan.Label(), QStringLiteral("0 Kanäle gefunden"));
        QVERIFY(scan.fixture.Boxes().m_boxes.empty());
    }

    // Every notification of a slider reaches the odds, and gain and phase follow the positions.
    void slidersFeedGainPhaseAndOdds()
    {
        ScanSheet scan;
        CScanPage* pPage = scan.pPage;
        platform::CTrackbarControl* pGain = scan.Slider(res::IDC_GAIN);
        platform::CTrackbarControl* pPhase = scan.Slider(res::IDC_PHASE);
        QTest::keyClick(pGain, Qt::Key_Right); // a step and the end
        QTest::keyClick(pGain, Qt::Key_End);
        QCOMPARE(pPage->m_nBurstOdds, 254);
        QCOMPARE(pPage->m_nGain, 200);
        QCOMPARE(pPage->m_nSpikeOdds, 250);
        const QPoint pt(5, GrooveY(pPhase)); // left of the thumb: a page towards the lower end
        QTest::mouseClick(pPhase, Qt::LeftButton, {}, pt);
        QCOMPARE(pPage->m_nSpikeOdds, 252);
        QCOMPARE(pPage->m_nPhase, 60);
        QAccessible::queryAccessibleInterface(pPhase)->valueInterface()->setCurrentValue(77);
        QCOMPARE(pPage->m_nSpikeOdds, 253);
        QCOMPARE(pPage->m_nPhase, 77);
        QCOMPARE(pPage->m_nBurstOdds, 254);
        QCOMPARE(pPage->m_nGain, pGain->GetPos());
    }

    // Left before its walk begins, the worker stops at the walk's first entry and appends nothing
    // until the page is shown again.
    void pausedWorkerAppendsNothing()
    {
        std::promise<void> lookingUp;
        std::promise<void> goOn;
        std::shared_future<void> goOnLater = goOn.get_future().share();
        ScanSheet scan(m_tree.Path("docs"), [&](int nFolder) {
            if (nFolder != platform::CSIDL_PERSONAL)
                return;
            lookingUp.set_value();
            goOnLater.wait();
        });
        bool bGoneOn = false;
        const auto release = qScopeGuard([&] { // before the page joins its worker, whatever fails
            if (!bGoneOn)
                goOn.set_value();
        });
        CScanPage* pPage = scan.pPage;
        lookingUp.get_future().wait(); // the worker runs and is about to walk
        QVERIFY(scan.fixture.Sheet()->SetActivePage(kSettingsPage));
        goOn.set_value();
        bGoneOn = true;
        QTest::qWait(300);
        QCOMPARE(pPage->m_lstFiles.GetCount(), 0);
        QCOMPARE(pPage->m_nSearchState.load(), CScanPage::kRunning);
        QVERIFY(!pPage->m_pSearchThread->HasEnded());
        QVERIFY(scan.fixture.Sheet()->SetActivePage(kScanPage));
        QVERIFY(WaitForSearchEnd(pPage));
        QCOMPARE(pPage->m_lstFiles.GetCount(), 32);
    }

    // Shown, left and destroyed over and over while the worker walks: the page always waits for
    // its worker, and what the play page reads is whole.
    void destroyedWhileSearching()
    {
        int nWithFiles = 0;
        for (int nRound = 0; nRound < 20; ++nRound) {
            ScanSheet scan(m_tree.Path("docs"));
            const CFileList* pFiles = static_cast<CPlayPage*>(scan.fixture.Sheet()->GetPage(kPlayPage))->m_pFiles;
            QTest::qWait(nRound % 4);
            QVERIFY(scan.fixture.Sheet()->SetActivePage(kSettingsPage));
            for (int i = 0; i < pFiles->GetCount(); ++i)
                QVERIFY(pFiles->GetAt(i).endsWith(QStringLiteral("/clip.avi")));
            nWithFiles += pFiles->GetCount() > 0 ? 1 : 0;
            if (nRound % 2 == 0)
                QVERIFY(scan.fixture.Sheet()->SetActivePage(kScanPage));
        }
        QVERIFY(nWithFiles > 0);
    }

private:
    TempTree m_tree;
};

ZF_TEST_MAIN(TestScanPage)
#include "tst_scanpage.moc"
