// The noise over real video: a fixture clip played by the real player, ticks
// over its moving frames, and the picture given back exactly.
#include "tests/support/SheetFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/XorTestWindow.h"

#include "platform/player/MediaPlayerControl.h"
#include "platform/player/VideoWindow.h"
#include "res/resource.h"

#include <QFileInfo>
#include <QTest>

#include <vector>

namespace {
constexpr platform::UINT_PTR kNoiseTimer = 1;
constexpr platform::UINT kNeverFires = 3600 * 1000;
constexpr int kTicks = 6;
// Generous: the decoder runs beside other tests and under the sanitizers.
constexpr int kTimeout = 30000;
// Stretches the clip of under two seconds to over six, so that it still plays, and no play state
// ends the noise, while the ticks are made one by one on a loaded machine.
constexpr double kSlow = 0.25;

QImage Shown(QWidget* pVideo)
{
    return pVideo->grab().toImage().convertToFormat(QImage::Format_RGB32);
}
} // namespace

class TestNoiseVideo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterTestResources(); }

    void noiseOverRealVideoIsTakenAwayExactly()
    {
        SheetFixture fixture;
        CMainDialog* pSheet = fixture.Sheet();
        pSheet->m_bAdapterTested = true;
        pSheet->m_bChannelFound = true;
        const QString strClip = QStringLiteral(ZF_FIXTURES "/red.mpg");
        QVERIFY(QFileInfo::exists(strClip));
        fixture.Scan().m_lstFiles.AddTail(strClip);
        fixture.Scan().m_nChannels = 1;
        CPlayPage& page = fixture.Play();
        QVERIFY(pSheet->SetActivePage(kPlayPage));
        auto* pPlayer = qobject_cast<platform::CMediaPlayerControl*>(page.GetDlgItem(res::IDC_PLAYER)->GetSafeHwnd());
        QVERIFY(pPlayer);
        pPlayer->SetPlaybackRate(kSlow);

        // Playing, the page has found the video window and started the noise.
        QTRY_VERIFY_WITH_TIMEOUT(page.m_bPlaying && page.m_wndPlayer.GetSafeHwnd() && page.m_nNoiseTimer == kNoiseTimer,
                                 kTimeout);
        auto* pVideo = qobject_cast<platform::CVideoWindow*>(page.m_wndPlayer.GetSafeHwnd());
        QVERIFY(pVideo);
        QTRY_VERIFY_WITH_TIMEOUT(page.m_pNoiseBitmap, kTimeout); // a real tick has drawn
        // From here the ticks are called one by one, while the video goes on underneath.
        page.m_nNoiseTimer = page.SetTimer(kNoiseTimer, kNeverFires);

        const QImage firstPicture = pVideo->GetPicture().copy();
        std::vector<QImage> frames;
        for (int i = 0; i < kTicks; ++i) {
            QTest::qWait(40); // about one new video frame
            QCOMPARE(page.m_nNoiseTimer, kNoiseTimer);
            page.OnTimer(kNoiseTimer);
            frames.push_back(page.m_pNoiseBitmap->GetImage().copy());
            // No build-up: the layer holds the last frame only, over whatever video frame shows.
            QVERIFY(SameColours(pVideo->GetOverlay(), frames.back()));
            QVERIFY(SameColours(Shown(pVideo), XorImages(pVideo->GetPicture(), frames.back())));
        }

        QTRY_VERIFY_WITH_TIMEOUT(pVideo->GetPicture() != firstPicture, kTimeout); // the video did move under the noise

        // Every XOR copy the ticks made, once more in reverse, with the video moving on in between.
        std::vector<QImage> copies;
        for (int i = kTicks - 1; i >= 0; --i) {
            copies.push_back(frames[static_cast<std::size_t>(i)]);
            if (i > 0)
                copies.push_back(frames[static_cast<std::size_t>(i - 1)]);
        }
        for (const QImage& copy : copies) {
            QTest::qWait(5);
            pVideo->XorIntoOverlay(copy, QPoint(0, 0));
        }
        QTest::qWait(40);
        const QImage picture = pVideo->GetPicture();
        QCOMPARE(Shown(pVideo), picture); // the video frame alone, pixel for pixel
        // And the frame itself is the clip's, untouched by the noise: red away from the moving square.
        const QColor colour = picture.pixelColor(picture.width() / 2, picture.height() / 4);
        QVERIFY2(colour.red() > 200 && colour.green() < 60 && colour.blue() < 60, qPrintable(colour.name()));
        QVERIFY(fixture.Boxes().m_boxes.empty());
    }
};

ZF_TEST_MAIN(TestNoiseVideo)
#include "tst_noisevideo.moc"
