// The real player control on the test clips, offscreen: every format plays
// and its frames reach the video window; the end of a clip; files that cannot
// be played, and clips that users have which Qt's player cannot take; quick
// switching; the video window's overlay layer.
#include "tests/support/SheetFixture.h"
#include "tests/support/SlowShare.h"
#include "tests/support/TestMain.h"

#include "app/WizardApp.h"
#include "res/resource.h"

#include "platform/player/FrameRelay.h"
#include "platform/player/MediaPlayerControl.h"
#include "platform/player/PlayerDispIds.h"
#include "platform/player/VideoDecoder.h"
#include "platform/player/VideoWindow.h"
#include "platform/win/WindowClass.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Generous: the decoder runs beside other tests and under the sanitizers.
constexpr int kTimeout = 30000;
// Stretches a two-second clip to eight, so that it still plays while a slow test looks at it.
constexpr double kSlow = 0.25;

// The name is read as Latin-1, so it has to be plain ASCII; the tests build names with umlauts as
// QString themselves.
QString Fixture(const char* pszName)
{
    return QStringLiteral(ZF_FIXTURES "/") + QLatin1String(pszName);
}

// The longest hostile clip (its sound starts 8 s in) lasts 9 s: its end may come this late.
constexpr int kEndTimeout = kTimeout + 9000;

// What the user sees of a clip: it plays, then ends; it plays, its end lying beyond every test's
// patience; it is a still, whose picture shows and which then ends; or nothing can be shown and the
// player reports it ready (10).
enum class Outcome { Plays, PlaysOn, Still, Refused };
// What its picture shows: nothing; solid magenta; magenta, and green once it has played past what
// it is made to test; or four colours, one in each quadrant.
enum class Picture { None, Magenta, MagentaThenGreen, Quadrants };

// What happens while a read hangs (whileAReadHangs).
enum class Hang { Switch, Close, Cancel };
// A bound that shows that closing does not wait, not a measure of speed.
constexpr qint64 kCloseAtOnce = 1000;

// The quadrant clips' colours, red and green above, blue and white below.
const QList<QRgb> kQuadrants = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};

// Compares each channel by itself and leaves alpha out. The clips' colours differ by 255 in at
// least one channel, so a tolerance of 40 cannot take one for another: yellow against red already
// fails on green.
bool Near(QRgb actual, QRgb expected)
{
    // The clips are stored as YUV; a solid colour comes back within a few steps.
    constexpr int kTolerance = 40;
    return std::abs(qRed(actual) - qRed(expected)) <= kTolerance
        && std::abs(qGreen(actual) - qGreen(expected)) <= kTolerance
        && std::abs(qBlue(actual) - qBlue(expected)) <= kTolerance;
}

bool Near(const QList<QRgb>& actual, const QList<QRgb>& expected)
{
    return std::equal(actual.begin(), actual.end(), expected.begin(), expected.end(),
                      [](QRgb a, QRgb b) { return Near(a, b); });
}

QString Names(const QList<QRgb>& colours)
{
    QStringList names;
    for (QRgb colour : colours)
        names << QColor(colour).name();
    return names.join(QLatin1Char(' '));
}

// A player as the template makes it, at the template's size, shown, with the play states it reports.
struct PlayerUnderTest {
    // The listener is connected before a clip can be set, so states begins with the very first
    // report. The lambda holds this, so the object has to stay where it was built.
    explicit PlayerUnderTest(const platform::PlayerProperties& props = {})
        : pControl(std::make_unique<platform::CMediaPlayerControl>(props, nullptr))
    {
        // The tests count on this size: the video window fills it, and the pixels they read are
        // chosen for it.
        pControl->resize(360, 293);
        QObject::connect(pControl.get(), &platform::COleControl::Event,
                         [this](platform::DISPID dispid, const QVariantList& params) {
                             // Other events are dropped. The new state is the first parameter;
                             // value(0) gives an empty variant, hence 0, should it be missing.
                             if (dispid == platform::DISPID_PLAYSTATECHANGE)
                                 states << params.value(0).toInt();
                         });
        pControl->show();
    }

    // Reads the window as painted, with the overlay layer in it, not the decoded picture. At 360 x
    // 293 this is the pixel (180, 73).
    QRgb VideoPixel() const
    {
        platform::CVideoWindow* pVideo = pControl->GetVideoWindow();
        // Above the moving square at the clips' bottom edge.
        return pVideo->grab().toImage().pixel(pVideo->width() / 2, pVideo->height() / 4);
    }

    // At the centres of the video window's quadrants: top left, top right, bottom left, bottom right.
    QList<QRgb> QuadrantPixels() const
    {
        const QImage shown = pControl->GetVideoWindow()->grab().toImage();
        const int x = shown.width() / 4;
        const int y = shown.height() / 4;
        return {shown.pixel(x, y), shown.pixel(3 * x, y), shown.pixel(x, 3 * y), shown.pixel(3 * x, 3 * y)};
    }

    std::unique_ptr<platform::CMediaPlayerControl> pControl;
    QList<int> states;
};

// Nothing of the player's own shows up: no box, no window.
bool OnlyTheControlIsShown(const PlayerUnderTest& player)
{
    // The lists have to be equal, and Qt's list holds hidden windows too, so one extra top-level
    // widget of any kind fails the check.
    return QApplication::topLevelWidgets() == QWidgetList({player.pControl.get()});
}

platform::CMediaPlayerControl* PlayerOf(const CPlayPage& page)
{
    // Null when the widget behind the dialog item is of another class.
    return qobject_cast<platform::CMediaPlayerControl*>(page.GetDlgItem(res::IDC_PLAYER)->GetSafeHwnd());
}

} // namespace

Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(Picture)
Q_DECLARE_METATYPE(Hang)

class TestPlayer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterTestResources(); }
    // Runs after each row. Objects left to deleteLater go first, as no event loop need have run
    // since; after that no window may remain, or OnlyTheControlIsShown would fail in the next row
    // for something that this one left behind.
    void cleanup()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void everyFormatPlaysIntoTheVideoWindow_data()
    {
        QTest::addColumn<QString>("strFile");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("mpg") << Fixture("red.mpg") << qRgb(255, 0, 0);
        QTest::newRow("mpeg") << Fixture("green.mpeg") << qRgb(0, 255, 0);
        QTest::newRow("wmv") << Fixture("blue.wmv") << qRgb(0, 0, 255);
        QTest::newRow("avi") << Fixture("yellow.avi") << qRgb(255, 255, 0);
    }

    void everyFormatPlaysIntoTheVideoWindow()
    {
        QFETCH(QString, strFile);
        QFETCH(QRgb, colour);
        PlayerUnderTest player;
        const platform::CVideoWindow* pVideo = player.pControl->GetVideoWindow();
        QCOMPARE(platform::GetClassNameA(pVideo), std::string("WMPVideoWindow"));
        QCOMPARE(pVideo->size(), QSize(360, 293));
        // The colour must not be there beforehand, or finding it after SetURL would prove nothing.
        QVERIFY(!Near(player.VideoPixel(), colour));

        player.pControl->SetURL(strFile);
        QTRY_VERIFY_WITH_TIMEOUT(player.states.contains(platform::wmppsPlaying), kTimeout);
        // The Playing report does not say that a frame has arrived, so the colour is awaited on
        // its own.
        QTRY_VERIFY2_WITH_TIMEOUT(Near(player.VideoPixel(), colour),
                                  qPrintable(QColor(player.VideoPixel()).name()), kTimeout);
        QCOMPARE(player.states.front(), int(platform::wmppsTransitioning));
    }

    void endOfAClipReportsMediaEndedThenStopped()
    {
        PlayerUnderTest player;
        player.pControl->SetURL(Fixture("yellow.avi"));
        QTRY_VERIFY_WITH_TIMEOUT(player.states.contains(platform::wmppsMediaEnded), kTimeout);
        // Waits until exactly one more state follows MediaEnded. With Transitioning, Playing,
        // MediaEnded and Stopped the index is 2, so the size has to be 4.
        QTRY_COMPARE_WITH_TIMEOUT(player.states.size(), player.states.indexOf(platform::wmppsMediaEnded) + 2, kTimeout);
        // Only the last three are compared; what was reported before Playing does not matter here.
        const QList<int> tail = player.states.mid(player.states.size() - 3);
        QCOMPARE(tail, QList<int>({platform::wmppsPlaying, platform::wmppsMediaEnded, platform::wmppsStopped}));
    }

    void pauseAndPlayAreReported()
    {
        PlayerUnderTest player;
        // At normal speed the clip could end between the pause and the play, and MediaEnded and
        // Stopped would come in between.
        player.pControl->SetPlaybackRate(kSlow);
        player.pControl->SetURL(Fixture("red.mpg"));
        // back() needs a list that is not empty, so this counts on SetURL having reported a first
        // state before it returns.
        QTRY_COMPARE_WITH_TIMEOUT(player.states.back(), int(platform::wmppsPlaying), kTimeout);
        player.pControl->Pause();
        QTRY_COMPARE_WITH_TIMEOUT(player.states.back(), int(platform::wmppsPaused), kTimeout);
        player.pControl->Play();
        QTRY_COMPARE_WITH_TIMEOUT(player.states.back(), int(platform::wmppsPlaying), kTimeout);
    }

    void filesThatCannotBePlayedNeverReportPlaying_data()
    {
        QTest::addColumn<QString>("strFile");
        QTest::newRow("corrupt") << Fixture("corrupt.avi");
        QTest::newRow("missing") << QStringLiteral(ZF_FIXTURES "/no such clip.avi");
        // The empty name is a sign for the test, which makes the file itself, as its temporary
        // folder exists only while the row runs.
        QTest::newRow("removed since the search") << QString();
    }

    void filesThatCannotBePlayedNeverReportPlaying()
    {
        QFETCH(QString, strFile);
        QTemporaryDir dir;
        if (strFile.isEmpty()) {
            strFile = dir.filePath(QStringLiteral("found.wmv"));
            // A good clip is copied and then removed, so the path is one that could have been
            // found earlier and now leads nowhere.
            QVERIFY(QFile::copy(Fixture("blue.wmv"), strFile));
            QVERIFY(QFile::remove(strFile));
        }
        PlayerUnderTest player;
        player.pControl->SetURL(strFile);
        QTRY_COMPARE_WITH_TIMEOUT(player.states.back(), int(platform::wmppsReady), kTimeout);
        QVERIFY(!player.states.contains(platform::wmppsPlaying));
        QVERIFY(OnlyTheControlIsShown(player));
        // The next file plays all the same.
        player.pControl->SetURL(Fixture("red.mpg"));
        QTRY_VERIFY_WITH_TIMEOUT(player.states.contains(platform::wmppsPlaying), kTimeout);
    }

    // Clips that users have, each solid magenta or in quadrants; none may end the program.
    void hostileClips_data()
    {
        QTest::addColumn<QString>("strFile");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<Picture>("picture");
        const auto row = [](const char* pszName, const char* pszFile, Outcome outcome,
                            Picture picture = Picture::Magenta) {
            QTest::newRow(pszName) << Fixture((std::string("hostile/") + pszFile).c_str()) << outcome << picture;
        };
        // Where FFmpeg finds no average frame rate the clip is a still.
        row("mpg of one frame", "frames-1.mpg", Outcome::Still);
        row("mpg of two frames", "frames-2.mpg", Outcome::Still);
        row("mpg of three frames", "frames-3.mpg", Outcome::Plays);
        row("mpeg of one frame", "frames-1.mpeg", Outcome::Still);
        row("mpeg of two frames", "frames-2.mpeg", Outcome::Still);
        row("mpeg of three frames", "frames-3.mpeg", Outcome::Plays);
        row("wmv of one frame", "frames-1.wmv", Outcome::Still);
        row("wmv of two frames", "frames-2.wmv", Outcome::Still);
        row("wmv of three frames", "frames-3.wmv", Outcome::Still);
        row("avi of one frame", "frames-1.avi", Outcome::Plays);
        row("avi of two frames", "frames-2.avi", Outcome::Plays);
        row("avi of three frames", "frames-3.avi", Outcome::Plays);
        row("mpg with the forbidden frame rate code 0", "rate-code-0.mpg", Outcome::Still);
        row("wmv at 1000 frames a second", "1000fps.wmv", Outcome::Still);
        row("avi with a frame rate of 0", "rate-0.avi", Outcome::Plays);
        row("avi at 2^31-1 frames a second", "rate-huge.avi", Outcome::Plays);
        row("avi at one frame in 2^31-1 seconds", "rate-tiny.avi", Outcome::PlaysOn);
        row("audio-only mpg", "audio-only.mpg", Outcome::Plays, Picture::None);
        row("audio-only wmv", "audio-only.wmv", Outcome::Plays, Picture::None);
        row("avi of 1x1 frames", "1x1.avi", Outcome::Plays);
        row("mpg of 1x1 frames", "1x1.mpg", Outcome::Plays);
        row("avi of 1x48 frames", "1x48.avi", Outcome::Plays);
        row("avi of frames one line high", "64x1.avi", Outcome::Plays);
        row("mpeg of frames one line high", "64x1.mpeg", Outcome::Plays);
        row("avi whose headers claim 640x480", "claims-640x480.avi", Outcome::Plays);
        row("avi of 16000x16000 frames", "16000x16000.avi", Outcome::Refused, Picture::None);
        row("avi of 16000x16000 frames whose headers claim 64x48", "16000x16000-claims-64x48.avi", Outcome::Refused,
            Picture::None);
        // Every family of pixel formats, each colour where it belongs.
        const auto quadrants = [&row](const char* pszName, const char* pszFormat) {
            row(pszName, (std::string("quadrants-") + pszFormat).c_str(), Outcome::Plays, Picture::Quadrants);
        };
        quadrants("raw RGB 5:5:5 avi", "rgb555.avi");
        quadrants("raw BGR 8:8:8 avi", "bgr24.avi");
        quadrants("raw 8-bit palette avi", "pal8.avi");
        quadrants("MS Video-1 avi", "msvideo1.avi");
        quadrants("Cinepak avi", "cinepak.avi");
        quadrants("ZMBV avi with a palette", "zmbv.avi");
        quadrants("FFV1 4:1:0 avi", "yuv410p-ffv1.avi");
        quadrants("DV NTSC 4:1:1 avi", "yuv411p-dv.avi");
        quadrants("camera's motion JPEG 4:2:2 avi, full range, with sound", "yuvj422p-mjpeg.avi");
        quadrants("H.264 4:4:4 mpg", "yuv444p-h264.mpg");
        quadrants("H.264 10-bit 4:2:2 mpg", "yuv422p10-h264.mpg");
        quadrants("FFV1 10-bit 4:4:4 avi", "yuv444p10-ffv1.avi");
        quadrants("motion JPEG 4:2:0 avi, full range", "yuvj420p-mjpeg.avi");
        // Clips that turn green once they have played past what they are made to test.
        const auto playsOn = [&row](const char* pszName, const char* pszFile) {
            row(pszName, pszFile, Outcome::Plays, Picture::MagentaThenGreen);
        };
        // Sound that comes late, or that no decoder takes: the video plays all the same.
        playsOn("mpg whose sound starts 8 s in", "audio-from-8s.mpg");
        playsOn("avi with an audio format tag that nobody knows", "audio-tag-unknown.avi");
        playsOn("avi with 0 audio channels", "audio-channels-0.avi");
        playsOn("avi whose sound is garbled after its first chunk", "audio-garbled.avi");
        playsOn("mpg of joined transport streams whose sound appears while it plays", "audio-joins-later.mpg");
        // Timestamps that jump or wrap, frames that come at no rate, frames that grow.
        playsOn("mpg whose timestamps jump 10 h ahead", "timestamps-jump-10h.mpg");
        playsOn("mpg whose timestamps wrap at 33 bits", "timestamps-wrap-33-bits.mpg");
        playsOn("wmv with frames 40 ms and 120 ms apart", "frame-intervals-vary.wmv");
        playsOn("wmv of one frame every 2 s", "frame-every-2s.wmv");
        row("mpg whose 320x240 frames grow to 16000x16000", "frames-grow-to-16000x16000.mpg", Outcome::Plays);
    }

    void hostileClips()
    {
        QFETCH(QString, strFile);
        QFETCH(Outcome, outcome);
        QFETCH(Picture, picture);
        // At the clip's own pace: each picture shows for a second or more, and stays once it ends.
        PlayerUnderTest player;
        player.pControl->SetURL(strFile);
        const QRgb magenta = qRgb(255, 0, 255);
        switch (outcome) {
        case Outcome::Plays:
        case Outcome::PlaysOn:
            QTRY_VERIFY_WITH_TIMEOUT(player.states.contains(platform::wmppsPlaying), kTimeout);
            QCOMPARE(player.states.mid(0, 2), QList<int>({platform::wmppsTransitioning, platform::wmppsPlaying}));
            break;
        case Outcome::Still:
            // A clip of a frame or two: it plays, then it has ended.
            QTRY_COMPARE_WITH_TIMEOUT(player.states.size(), 4, kTimeout);
            QCOMPARE(player.states, QList<int>({platform::wmppsTransitioning, platform::wmppsPlaying,
                                                platform::wmppsMediaEnded, platform::wmppsStopped}));
            break;
        case Outcome::Refused:
            QTRY_COMPARE_WITH_TIMEOUT(player.states.size(), 2, kTimeout);
            QCOMPARE(player.states, QList<int>({platform::wmppsTransitioning, platform::wmppsReady}));
            break;
        }
        switch (picture) {
        case Picture::None:
            QVERIFY(!Near(player.VideoPixel(), magenta));
            break;
        case Picture::Magenta:
        case Picture::MagentaThenGreen:
            QTRY_VERIFY2_WITH_TIMEOUT(Near(player.VideoPixel(), magenta),
                                      qPrintable(QColor(player.VideoPixel()).name()), kTimeout);
            if (picture == Picture::MagentaThenGreen)
                QTRY_VERIFY2_WITH_TIMEOUT(Near(player.VideoPixel(), qRgb(0, 255, 0)),
                                          qPrintable(QColor(player.VideoPixel()).name()), kEndTimeout);
            break;
        case Picture::Quadrants:
            QTRY_VERIFY2_WITH_TIMEOUT(Near(player.QuadrantPixels(), kQuadrants),
                                      qPrintable(Names(player.QuadrantPixels())), kTimeout);
            break;
        }
        if (outcome == Outcome::Plays) {
            QTRY_VERIFY_WITH_TIMEOUT(player.states.contains(platform::wmppsStopped), kEndTimeout);
            QCOMPARE(player.states, QList<int>({platform::wmppsTransitioning, platform::wmppsPlaying,
                                                platform::wmppsMediaEnded, platform::wmppsStopped}));
        }
        QVERIFY(!player.states.contains(platform::wmppsReady) || outcome == Outcome::Refused);
        QVERIFY(OnlyTheControlIsShown(player));
        // Play again: a clip that has ended plays from its start and ends again.
        if (outcome == Outcome::Still) {
            player.pControl->Play();
            QTRY_COMPARE_WITH_TIMEOUT(player.states.size(), 7, kTimeout);
            QCOMPARE(player.states.mid(4), QList<int>({platform::wmppsPlaying, platform::wmppsMediaEnded,
                                                       platform::wmppsStopped}));
        }
        // The next clip plays all the same.
        player.pControl->SetURL(Fixture("red.mpg"));
        QTRY_VERIFY_WITH_TIMEOUT(Near(player.VideoPixel(), qRgb(255, 0, 0)), kTimeout);
    }

    // A read that hangs, as one on a slow share does: the clip's first 4 kB come at once, the rest
    // waits until the test lets it go. Meanwhile the user switches, or closes, or a newer open
    // replaces the one under way; afterwards the reader closes the file and the share goes cleanly.
    void whileAReadHangs_data()
    {
        QTest::addColumn<Hang>("what");
        QTest::newRow("another clip plays") << Hang::Switch;
        QTest::newRow("the control is destroyed at once") << Hang::Close;
        QTest::newRow("a newer open cancels the read") << Hang::Cancel;
    }

    void whileAReadHangs()
    {
        QFETCH(Hang, what);
        QString strMountPoint;
        {
            // Longer than every deadline below, so that only a reader that never gives up sees it.
            SlowShare share(Fixture("yellow.avi"), 4096, 2 * std::chrono::milliseconds(kTimeout));
            if (!share.Error().isEmpty())
                QSKIP(qPrintable(share.Error()));
            strMountPoint = share.MountPoint();
            auto pPlayer = std::make_unique<PlayerUnderTest>();
            // Also where a check fails: the player is then not left waiting for the share.
            const auto release = qScopeGuard([&share] { share.Release(); });
            pPlayer->pControl->SetPlaybackRate(kSlow);
            pPlayer->pControl->SetURL(share.FilePath());
            QTRY_COMPARE_WITH_TIMEOUT(share.WaitingReads(), 1, kTimeout);
            switch (what) {
            case Hang::Switch:
                pPlayer->pControl->SetURL(Fixture("red.mpg"));
                QTRY_VERIFY2_WITH_TIMEOUT(Near(pPlayer->VideoPixel(), qRgb(255, 0, 0)),
                                          qPrintable(QColor(pPlayer->VideoPixel()).name()), kTimeout);
                QTRY_VERIFY_WITH_TIMEOUT(pPlayer->states.mid(pPlayer->states.lastIndexOf(platform::wmppsTransitioning))
                                             .contains(platform::wmppsPlaying),
                                         kTimeout);
                break;
            case Hang::Close: {
                QElapsedTimer clock;
                clock.start();
                pPlayer.reset();
                QVERIFY2(clock.elapsed() <= kCloseAtOnce, qPrintable(QString::number(clock.elapsed())));
                break;
            }
            case Hang::Cancel:
                pPlayer->pControl->SetURL(Fixture("red.mpg"));
                share.Release();
                QTRY_COMPARE_WITH_TIMEOUT(share.OpenFiles(), 0, kTimeout);
                // The read under way, and not one more; nothing of the clip shows.
                QCOMPARE(share.ReadsBeyondTheFastBytes(), 1);
                QTRY_VERIFY2_WITH_TIMEOUT(Near(pPlayer->VideoPixel(), qRgb(255, 0, 0)),
                                          qPrintable(QColor(pPlayer->VideoPixel()).name()), kTimeout);
                break;
            }
            share.Release();
            QTRY_COMPARE_WITH_TIMEOUT(share.OpenFiles(), 0, kTimeout);
        }
        QVERIFY(!SlowShare::IsMounted(strMountPoint));
    }

    // A download that was preallocated: a clip, then zeros up to 4 GiB, made here as a sparse file
    // (no place for it in the repository). Reading through the zeros takes a demuxer half a minute;
    // closing while it does returns at once.
    void aClipWithATailOfZerosClosesAtOnceWhileItPlays()
    {
        QTemporaryDir dir;
        const QString strFile = dir.filePath(QStringLiteral("Vorab geladen.mpg"));
        QVERIFY(QFile::copy(Fixture("red.mpg"), strFile));
        QVERIFY(QFile::resize(strFile, qint64(4) << 30));
        auto pPlayer = std::make_unique<PlayerUnderTest>();
        pPlayer->pControl->SetPlaybackRate(kSlow);
        pPlayer->pControl->SetURL(strFile);
        QTRY_VERIFY2_WITH_TIMEOUT(Near(pPlayer->VideoPixel(), qRgb(255, 0, 0)),
                                  qPrintable(QColor(pPlayer->VideoPixel()).name()), kTimeout);
        QCOMPARE(pPlayer->states.back(), int(platform::wmppsPlaying));
        QElapsedTimer clock;
        clock.start();
        pPlayer.reset();
        QVERIFY2(clock.elapsed() <= kCloseAtOnce, qPrintable(QString::number(clock.elapsed())));
    }

    // Without autoStart a still is shown and waits, as a clip that Qt's player has opened does.
    void aStillWithoutAutoStartEndsWhenPlayed()
    {
        platform::PlayerProperties props;
        props.bAutoStart = false;
        PlayerUnderTest player(props);
        player.pControl->SetURL(Fixture("hostile/frames-1.wmv"));
        QTRY_VERIFY_WITH_TIMEOUT(Near(player.VideoPixel(), qRgb(255, 0, 255)), kTimeout);
        // The picture shows, yet Playing is missing from the list: opening ends at Stopped, and
        // Playing may come only from Play() below.
        QTRY_COMPARE_WITH_TIMEOUT(player.states, QList<int>({platform::wmppsTransitioning, platform::wmppsStopped}),
                                  kTimeout);
        player.pControl->Play();
        QTRY_COMPARE_WITH_TIMEOUT(player.states.size(), 5, kTimeout);
        // mid(2) skips the two states of the opening.
        QCOMPARE(player.states.mid(2), QList<int>({platform::wmppsPlaying, platform::wmppsMediaEnded,
                                                   platform::wmppsStopped}));
    }

    // Thirty switches in a row between a slow clip and a quick one: only the last one is opened
    // once the engine is free, and closing does not wait for the opens that were asked for.
    void quickSwitchesShowTheLastChannelAndCloseAtOnce()
    {
        // Bounds that only show that nothing hangs: one open after another would take seconds. Under
        // ThreadSanitizer, Qt's player alone takes seconds to stop the large clip's decoder.
#ifdef ZF_SANITIZED
        constexpr qint64 kNoHang = 10000;
#else
        constexpr qint64 kNoHang = 500;
#endif
        PlayerUnderTest player;
        player.pControl->SetURL(Fixture("large-cyan.avi"));
        // Waits for the large clip to show, so that its decoder is really at work when the
        // switching starts.
        QTRY_VERIFY_WITH_TIMEOUT(Near(player.VideoPixel(), qRgb(0, 255, 255)), kTimeout);
        for (int i = 0; i < 29; ++i) {
            // Even turns take the quick clip, odd ones the large one. The last turn, 28, sets
            // red.mpg, and blue.wmv below is the thirtieth switch.
            player.pControl->SetURL(Fixture(i % 2 == 0 ? "red.mpg" : "large-cyan.avi"));
            // One pass of the event loop per switch lets the player start on a request before the
            // next one arrives.
            QCoreApplication::processEvents();
        }
        QElapsedTimer clock;
        // Started just before the last switch, so the time includes whatever work the earlier ones
        // have left behind.
        clock.start();
        player.pControl->SetURL(Fixture("blue.wmv"));
        // None of the earlier clips is blue, so this colour can come from the last request only.
        QTRY_VERIFY_WITH_TIMEOUT(Near(player.VideoPixel(), qRgb(0, 0, 255)), kTimeout);
        QVERIFY2(clock.elapsed() <= kNoHang, qPrintable(QString::number(clock.elapsed())));

        // The order is turned round, with the large clip on even turns, and no picture is awaited:
        // the control has to be closed in the middle of the switching.
        for (int i = 0; i < 30; ++i) {
            player.pControl->SetURL(Fixture(i % 2 == 0 ? "large-cyan.avi" : "red.mpg"));
            QCoreApplication::processEvents();
        }
        clock.restart();
        // Destroys the control while the clock runs. pControl is null from here on, so nothing may
        // use the player any more.
        player.pControl.reset();
        QVERIFY2(clock.elapsed() <= kNoHang, qPrintable(QString::number(clock.elapsed())));
    }

    void namesOfEveryKindPlay_data()
    {
        QTest::addColumn<QString>("strName");
        QTest::addColumn<QString>("strClip");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("umlaut and blanks") << QStringLiteral("Urlaub in München.avi") << "yellow.avi" << qRgb(255, 255, 0);
        QTest::newRow("sharp s") << QStringLiteral("Straße.mpg") << "red.mpg" << qRgb(255, 0, 0);
        QTest::newRow("dashes") << QStringLiteral("Tag-der-offenen-Tür – Teil 2.wmv") << "blue.wmv" << qRgb(0, 0, 255);
        // In a URL the hash would start a fragment, the question mark a query and the percent sign
        // an escape. The name plays only if it is treated as a local path throughout.
        QTest::newRow("percent, hash, question mark")
            << QStringLiteral("100% #1 wer?.mpeg") << "green.mpeg" << qRgb(0, 255, 0);
        // Decoded once too often, this name would become an umlaut and blanks, and no such file
        // exists.
        QTest::newRow("escape-like percent") << QStringLiteral("%C3%BC %20.avi") << "yellow.avi" << qRgb(255, 255, 0);
        QTest::newRow("leading dash") << QStringLiteral("-i Film.mpg") << "red.mpg" << qRgb(255, 0, 0);
    }

    void namesOfEveryKindPlay()
    {
        QFETCH(QString, strName);
        QFETCH(QString, strClip);
        QFETCH(QRgb, colour);
        QTemporaryDir dir;
        const QString strFile = dir.filePath(strName);
        // A clip that is known to play is copied under the name to be tried, so a failure can only
        // come from the name.
        QVERIFY(QFile::copy(Fixture(qPrintable(strClip)), strFile));
        PlayerUnderTest player;
        player.pControl->SetURL(strFile);
        QTRY_VERIFY2_WITH_TIMEOUT(Near(player.VideoPixel(), colour), qPrintable(QColor(player.VideoPixel()).name()),
                                  kTimeout);
        QVERIFY(!player.states.contains(platform::wmppsReady));
        // The path comes back as it was given, neither escaped nor turned into a file URL.
        QCOMPARE(player.pControl->GetURL(), strFile);
    }

    void whatReplacedAListedFileReportsReadyAtOnce_data()
    {
        // The strings are keys for the branches of the test. "removed" has no branch of its own
        // and falls to the last else, as a mistyped key would.
        QTest::addColumn<QString>("strReplacement");
        QTest::newRow("FIFO") << QStringLiteral("fifo");
        QTest::newRow("socket") << QStringLiteral("socket");
        QTest::newRow("the null device") << QStringLiteral("null");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("link to the zero device") << QStringLiteral("link to zero");
        QTest::newRow("empty file") << QStringLiteral("empty");
        QTest::newRow("unreadable") << QStringLiteral("mode 000");
        QTest::newRow("removed") << QStringLiteral("removed");
    }

    void whatReplacedAListedFileReportsReadyAtOnce()
    {
        QFETCH(QString, strReplacement);
        QTemporaryDir dir;
        QString strFile = dir.filePath(QStringLiteral("Kanal 1.avi"));
        // The C calls need the name as bytes in the file system's encoding. It is taken before a
        // branch can point strFile elsewhere.
        const QByteArray file = QFile::encodeName(strFile);
        int fdSocket = -1;
        // Closes the socket on every way out, also when a failed check returns early. The player
        // is declared later and so goes first: the socket listens for as long as the player
        // exists.
        const auto closeSocket = qScopeGuard([&fdSocket] {
            if (fdSocket >= 0)
                ::close(fdSocket);
        });
        if (strReplacement == QLatin1String("fifo")) {
            // Opening a FIFO to read normally blocks until somebody opens it to write, which
            // nobody does here; a player that simply opened the file would stand still.
            QCOMPARE(::mkfifo(file.constData(), 0644), 0);
        } else if (strReplacement == QLatin1String("socket")) {
            fdSocket = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // sun_path is a short array of fixed size. Strictly less leaves at least one byte for
            // the NUL, which address{} has already set to zero.
            QVERIFY(size_t(file.size()) < sizeof address.sun_path);
            std::memcpy(address.sun_path, file.constData(), size_t(file.size()));
            QCOMPARE(::bind(fdSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
            QCOMPARE(::listen(fdSocket, 1), 0);
        } else if (strReplacement == QLatin1String("null")) {
            strFile = QStringLiteral("/dev/null");
        } else if (strReplacement == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(strFile));
        } else if (strReplacement == QLatin1String("link to zero")) {
            // The device gives zeros without end, and behind the link it bears the name of a clip.
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), strFile));
        } else if (strReplacement == QLatin1String("empty")) {
            QFile empty(strFile);
            // Opening for writing creates the file; it is closed without a byte written when empty
            // goes out of scope.
            QVERIFY(empty.open(QIODevice::WriteOnly));
        } else if (strReplacement == QLatin1String("mode 000")) {
            if (::geteuid() == 0)
                QSKIP("root reads a file of mode 000");
            QVERIFY(QFile::copy(Fixture("red.mpg"), strFile));
            // An empty set of permissions is mode 000. The content is a good clip, so only the
            // missing right can cause the refusal. The temporary folder can still delete the file,
            // as that takes rights on the folder.
            QVERIFY(QFile::setPermissions(strFile, {}));
        } else {
            QVERIFY(QFile::copy(Fixture("red.mpg"), strFile));
            QVERIFY(QFile::remove(strFile));
        }

        PlayerUnderTest player;
        player.pControl->SetURL(strFile);
        // Compared without waiting: both reports have to be there when SetURL returns, so the
        // refusal cannot hang on events still to come.
        QCOMPARE(player.states, QList<int>({platform::wmppsTransitioning, platform::wmppsReady}));
        // The user-interface thread goes on, and nothing reports anything else later.
        int nTicks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, &timer, [&nTicks] { ++nTicks; });
        timer.start(10);
        // Twenty ticks of 10 ms can only be counted if the event loop keeps turning, and they
        // leave about 200 ms in which a late report would show up in the comparison below.
        QTRY_VERIFY_WITH_TIMEOUT(nTicks >= 20, kTimeout);
        QCOMPARE(player.states, QList<int>({platform::wmppsTransitioning, platform::wmppsReady}));
        QVERIFY(OnlyTheControlIsShown(player));
        // Play does not bring it back, and the next file plays.
        player.pControl->Play();
        player.pControl->SetURL(Fixture("red.mpg"));
        QTRY_VERIFY_WITH_TIMEOUT(player.states.contains(platform::wmppsPlaying), kTimeout);
    }

    // A frame on its way when the clip is switched or paused: it is handed over just before, as the
    // presenter does.
    void noFrameOfThePreviousPlaybackReachesTheWindow_data()
    {
        QTest::addColumn<bool>("bSwitch");
        QTest::newRow("switch") << true;
        QTest::newRow("pause") << false;
    }

    void noFrameOfThePreviousPlaybackReachesTheWindow()
    {
        QFETCH(bool, bSwitch);
        PlayerUnderTest player;
        player.pControl->SetPlaybackRate(kSlow);
        player.pControl->SetURL(Fixture("red.mpg"));
        QTRY_VERIFY_WITH_TIMEOUT(Near(player.VideoPixel(), qRgb(255, 0, 0)), kTimeout);

        platform::FramePtr pWhite(av_frame_alloc());
        pWhite->format = AV_PIX_FMT_BGR0;
        pWhite->width = 64;
        pWhite->height = 48;
        QCOMPARE(av_frame_get_buffer(pWhite.get(), 0), 0);
        std::memset(pWhite->data[0], 0xFF, size_t(pWhite->linesize[0]) * 48);
        player.pControl->GetRelay().Deliver(std::move(pWhite), player.pControl->GetSource());
        const auto seen = [&player](QRgb colour) { return Near(player.pControl->GetVideoWindow()->GetPicture().pixel(180, 70), colour); };
        if (bSwitch) {
            player.pControl->SetURL(Fixture("blue.wmv"));
            QElapsedTimer clock;
            clock.start();
            while (!seen(qRgb(0, 0, 255)) && clock.elapsed() < kTimeout) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                QVERIFY2(!seen(qRgb(255, 255, 255)), "the frame handed over before the switch");
                QVERIFY2(!seen(qRgb(255, 0, 0)), "a frame of the clip before the switch");
            }
            QVERIFY(seen(qRgb(0, 0, 255)));
        } else {
            player.pControl->Pause();
            QTRY_COMPARE_WITH_TIMEOUT(player.states.back(), int(platform::wmppsPaused), kTimeout);
            QCoreApplication::processEvents();
            QVERIFY2(seen(qRgb(255, 0, 0)), "the frame handed over before the pause");
        }
    }

    // A Play or a Pause just before a switch, or news of the clip switched away from, concern that
    // clip alone: the new one, which waits for Play, reports that it is ready to play, and no more.
    void whatWasMeantForAReplacedClipNeverReachesTheNewOne_data()
    {
        QTest::addColumn<QString>("strStep");
        QTest::newRow("play") << QStringLiteral("play");
        QTest::newRow("pause") << QStringLiteral("pause");
        QTest::newRow("its news that it plays") << QStringLiteral("playing");
        QTest::newRow("its news of a pause") << QStringLiteral("paused");
        QTest::newRow("its news of its end") << QStringLiteral("ended");
        QTest::newRow("its news that it failed") << QStringLiteral("failed");
    }

    void whatWasMeantForAReplacedClipNeverReachesTheNewOne()
    {
        using News = platform::CMediaPlayerControl::News;
        QFETCH(QString, strStep);
        platform::PlayerProperties props;
        props.bAutoStart = false;
        PlayerUnderTest player(props);
        player.pControl->SetURL(Fixture("red.mpg"));
        QTRY_COMPARE_WITH_TIMEOUT(player.states.back(), int(platform::wmppsStopped), kTimeout);
        const std::uint64_t nReplaced = player.pControl->GetSource();
        player.states.clear();
        if (strStep == QLatin1String("play"))
            player.pControl->Play();
        else if (strStep == QLatin1String("pause"))
            player.pControl->Pause();
        player.pControl->SetURL(Fixture("blue.wmv"));
        const QMap<QString, News> news{{QStringLiteral("playing"), News::Playing},
                                       {QStringLiteral("paused"), News::Paused},
                                       {QStringLiteral("ended"), News::Ended},
                                       {QStringLiteral("failed"), News::Failed}};
        if (news.contains(strStep))
            player.pControl->OnNews(nReplaced, news[strStep]);
        // The replaced clip's news was posted before the new one's first.
        QTRY_COMPARE_WITH_TIMEOUT(player.states, QList<int>({platform::wmppsTransitioning, platform::wmppsStopped}),
                                  kTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(Near(player.VideoPixel(), qRgb(0, 0, 255)), kTimeout);
        // The new clip's own news is heard.
        player.pControl->OnNews(player.pControl->GetSource(), News::Paused);
        QCOMPARE(player.states.back(), int(platform::wmppsPaused));
    }

    // The largest frame shown is DCI 8K, by its pixels and by its sides; the decoder's threads follow
    // the frame's size and the cores.
    void framesAreShownUpToDci8k_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("bShown");
        QTest::newRow("8K UHD") << QSize(7680, 4320) << true;
        QTest::newRow("DCI 8K") << QSize(8192, 4320) << true;
        QTest::newRow("a line more than DCI 8K") << QSize(8192, 4321) << false;
        QTest::newRow("a column more than DCI 8K") << QSize(8193, 4320) << false;
        QTest::newRow("a side over 8192, few pixels") << QSize(8193, 16) << false;
        QTest::newRow("a square of 8192") << QSize(8192, 8192) << false;
        QTest::newRow("one pixel") << QSize(1, 1) << true;
        QTest::newRow("no pixel") << QSize(0, 16) << false;
    }

    void framesAreShownUpToDci8k()
    {
        QFETCH(QSize, size);
        QFETCH(bool, bShown);
        QCOMPARE(platform::CVideoDecoder::IsShowable(size.width(), size.height()), bShown);
    }

    void decoderThreadsFollowTheFrameSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("nCores");
        QTest::addColumn<int>("nThreads");
        QTest::newRow("CIF on 16 cores") << QSize(352, 288) << 16 << 1;
        QTest::newRow("720p on 16 cores") << QSize(1280, 720) << 16 << 1;
        QTest::newRow("1080p on 16 cores") << QSize(1920, 1080) << 16 << 3;
        QTest::newRow("4K on 16 cores") << QSize(3840, 2160) << 16 << 8;
        QTest::newRow("4K on 2 cores") << QSize(3840, 2160) << 2 << 2;
        QTest::newRow("8K on 16 cores") << QSize(7680, 4320) << 16 << 8;
        QTest::newRow("size unknown") << QSize(0, 0) << 16 << 1;
        QTest::newRow("cores unknown") << QSize(1920, 1080) << 0 << 1;
    }

    void decoderThreadsFollowTheFrameSize()
    {
        QFETCH(QSize, size);
        QFETCH(int, nCores);
        QFETCH(int, nThreads);
        QCOMPARE(platform::CVideoDecoder::ThreadsFor(size.width(), size.height(), unsigned(nCores)), nThreads);
    }

    // Frames far larger than the window are decoded smaller where the codec can: at the smallest
    // half, quarter or eighth that still covers the window.
    void largeFramesAreDecodedAtTheSizeShown_data()
    {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<int>("nMost");
        QTest::addColumn<int>("nReduction");
        QTest::newRow("4K on the page") << QSize(3840, 2160) << 3 << 2;
        QTest::newRow("1080p on the page") << QSize(1920, 1080) << 3 << 1;
        QTest::newRow("8K on the page, at most an eighth") << QSize(7680, 4320) << 3 << 3;
        QTest::newRow("8K, a codec that halves at most") << QSize(7680, 4320) << 1 << 1;
        QTest::newRow("4K, a codec that cannot") << QSize(3840, 2160) << 0 << 0;
        QTest::newRow("CIF, smaller than the page") << QSize(352, 288) << 3 << 0;
        QTest::newRow("twice the page but for one line") << QSize(840, 629) << 3 << 0;
        QTest::newRow("twice the page exactly") << QSize(840, 630) << 3 << 1;
    }

    void largeFramesAreDecodedAtTheSizeShown()
    {
        QFETCH(QSize, frame);
        QFETCH(int, nMost);
        QFETCH(int, nReduction);
        // The play page's video window.
        QCOMPARE(platform::CVideoDecoder::ReductionFor(frame.width(), frame.height(), 420, 315, nMost), nReduction);
    }

    // A clip with sound, where no sound server runs (as on a machine without sound, and in these
    // tests): its picture plays, and it ends once its sound, kept in time without being heard, has.
    void aClipWithSoundPlaysToItsEndWithoutASoundServer()
    {
        qputenv("PULSE_SERVER", "unix:/nonexistent/native");
        const auto restore = qScopeGuard([] { qunsetenv("PULSE_SERVER"); });
        PlayerUnderTest player;
        QElapsedTimer clock;
        clock.start();
        player.pControl->SetURL(Fixture("orange-with-sound.avi"));
        QTRY_VERIFY_WITH_TIMEOUT(Near(player.VideoPixel(), qRgb(255, 128, 0)), kTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(player.states.contains(platform::wmppsMediaEnded), kTimeout);
        QCOMPARE(player.states, QList<int>({platform::wmppsTransitioning, platform::wmppsPlaying, platform::wmppsMediaEnded,
                                            platform::wmppsStopped}));
        // Three seconds of clip, not the moment its packets were read.
        QVERIFY2(clock.elapsed() >= 2900, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(std::get<0>(player.pControl->GetSyncStats()), std::uint64_t(0));
    }

    // Frames ten times the window's size each way: the window gets pictures of its own size, and a
    // switch away from the large clip plays the next one.
    void aClipOfLargeFramesPlaysIntoPicturesOfTheWindowsSize()
    {
        PlayerUnderTest player;
        player.pControl->SetPlaybackRate(kSlow);
        player.pControl->SetURL(Fixture("large-cyan.avi"));
        QTRY_VERIFY2_WITH_TIMEOUT(Near(player.VideoPixel(), qRgb(0, 255, 255)),
                                  qPrintable(QColor(player.VideoPixel()).name()), kTimeout);
        QVERIFY(player.states.contains(platform::wmppsPlaying));
        QCOMPARE(player.pControl->GetVideoWindow()->GetPicture().size(), QSize(360, 293));

        player.pControl->SetURL(Fixture("red.mpg"));
        QTRY_VERIFY_WITH_TIMEOUT(Near(player.VideoPixel(), qRgb(255, 0, 0)), kTimeout);
    }

    void overlayIsXoredOverTheFrameAndClearedWhenDrawnAnew()
    {
        PlayerUnderTest player;
        platform::CVideoWindow* pVideo = player.pControl->GetVideoWindow();
        player.pControl->SetURL(Fixture("green.mpeg"));
        QTRY_VERIFY_WITH_TIMEOUT(Near(player.VideoPixel(), qRgb(0, 255, 0)), kTimeout);
        // Connected after the clip has shown, so clearing done while it was opened is not counted.
        QSignalSpy drawnAnew(player.pControl.get(), &platform::COleControl::OverlayCleared);

        QImage dots(3, 2, QImage::Format_RGB32);
        // Under XOR black changes nothing, white inverts a pixel, and the grey of 16 flips one bit
        // in each channel, so the three kinds of dot can be told apart.
        dots.fill(Qt::black);
        dots.setPixel(1, 1, qRgb(255, 255, 255));
        dots.setPixel(2, 0, qRgb(16, 16, 16));
        const QPoint at(100, 50);
        pVideo->XorIntoOverlay(dots, at);
        QCOMPARE(pVideo->GetOverlay().size(), pVideo->size());
        QCOMPARE(pVideo->GetOverlay().pixel(101, 51), qRgb(255, 255, 255));
        const QImage shown = pVideo->grab().toImage();
        // Fetched right after the grab with no events processed in between, so both show the same
        // video frame although the clip goes on.
        const QImage picture = pVideo->GetPicture();
        // The mask leaves the top byte alone, as alpha is not part of the XOR. The white dot (1,
        // 1) drawn at (100, 50) lands on (101, 51).
        QCOMPARE(shown.pixel(101, 51), picture.pixel(101, 51) ^ 0x00FFFFFFu);
        QCOMPARE(shown.pixel(102, 50), picture.pixel(102, 50) ^ 0x00101010u);
        QCOMPARE(shown.pixel(100, 50), picture.pixel(100, 50));

        // Twice restores the picture; a part beyond the window is cut off.
        pVideo->XorIntoOverlay(dots, at);
        // Of the three columns the first two fall inside, and of the two rows only the second. The
        // grey dot in column 2, row 0 is cut off on both counts.
        pVideo->XorIntoOverlay(dots, QPoint(pVideo->width() - 2, -1)); // its white dot lands on (width - 1, 0)
        QImage cleared(pVideo->size(), QImage::Format_RGB32);
        cleared.fill(Qt::black);
        cleared.setPixel(pVideo->width() - 1, 0, qRgb(255, 255, 255));
        QCOMPARE(pVideo->GetOverlay(), cleared);
        // Drawing into the layer is not reported; the signal stands for a layer that has been
        // cleared, after which its user has to start afresh.
        QCOMPARE(drawnAnew.count(), 0);

        player.pControl->resize(200, 150);
        // Read without processing events, so the report has to come from within resize() itself.
        QCOMPARE(drawnAnew.count(), 1);
        cleared = QImage(QSize(200, 150), QImage::Format_RGB32);
        cleared.fill(Qt::black);
        QCOMPARE(pVideo->GetOverlay(), cleared);

        // At (100, 50) the dots still lie inside 200 x 150, so the layer is not black when SetURL
        // has to clear it.
        pVideo->XorIntoOverlay(dots, at);
        player.pControl->SetURL(Fixture("red.mpg"));
        QCOMPARE(drawnAnew.count(), 2);
        QCOMPARE(pVideo->GetOverlay(), cleared);
    }

    // On the page: the button follows what the player reports, never the press itself.
    void pageRoundTripOfPlayAndPause()
    {
        SheetFixture fixture;
        // What a search would have found is set by hand: one channel with one file, ready for the
        // play page.
        fixture.Sheet()->m_bChannelFound = true;
        CScanPage& scan = fixture.Scan();
        scan.m_nChannels = 1;
        scan.m_lstFiles.AddTail(Fixture("blue.wmv"));
        CPlayPage& page = fixture.Play();
        QVERIFY(fixture.Sheet()->SetActivePage(kPlayPage));
        platform::CMediaPlayerControl* pPlayer = PlayerOf(page);
        QVERIFY(pPlayer);
        // The test sets no clip itself, as entering the page has done that. The rate is slowed
        // before any events are processed, so the clip lasts through both presses.
        pPlayer->SetPlaybackRate(kSlow);
        QList<int> states;
        connect(pPlayer, &platform::COleControl::Event, this, [&states](platform::DISPID, const QVariantList& params) {
            states << params.value(0).toInt();
        });
        auto* pButton = qobject_cast<QPushButton*>(page.GetDlgItem(res::IDC_PLAY_PAUSE)->GetSafeHwnd());

        // The button shows what a press would do: "||" while the clip plays, ">" while it is
        // paused.
        QTRY_COMPARE_WITH_TIMEOUT(pButton->text(), QStringLiteral("||"), kTimeout);
        QVERIFY(page.m_bPlaying);
        QCOMPARE(page.m_nNoiseTimer, platform::UINT_PTR(1));
        // The page's own window object is attached to the player's video window, the one that the
        // noise is drawn on.
        QCOMPARE(page.m_wndPlayer.GetSafeHwnd(), pPlayer->GetVideoWindow());

        pButton->click();
        QCOMPARE(pButton->text(), QStringLiteral("||"));
        QTRY_COMPARE_WITH_TIMEOUT(pButton->text(), QStringLiteral(">"), kTimeout);
        QVERIFY(states.contains(platform::wmppsPaused));
        // The pause requests the noise's stop; the next tick carries it out.
        QTRY_COMPARE_WITH_TIMEOUT(page.m_nNoiseTimer, platform::UINT_PTR(0), kTimeout);
        // The tick that stops the noise also takes back the request; left standing, it would end
        // the next noise at its first tick.
        QVERIFY(!page.m_bStopNoise);

        pButton->click();
        QCOMPARE(pButton->text(), QStringLiteral(">"));
        QTRY_COMPARE_WITH_TIMEOUT(pButton->text(), QStringLiteral("||"), kTimeout);
        QCOMPARE(page.m_nNoiseTimer, platform::UINT_PTR(1));
        QVERIFY(!page.m_bStopNoise);
        QVERIFY(fixture.Boxes().m_boxes.empty());
    }

    void closingTheSheetWhileAClipPlaysEndsTheProgram_data()
    {
        QTest::addColumn<bool>("bLeavePage");
        QTest::newRow("on the play page") << false;
        QTest::newRow("after leaving it") << true;
    }

    void closingTheSheetWhileAClipPlaysEndsTheProgram()
    {
        QFETCH(bool, bLeavePage);
        SheetFixture fixture(SheetFixture::Start::ByTheApplication);
        CWizardApp app;
        QVERIFY(app.InitInstance());
        // The sheet used here is the one that the application object makes, so that closing it
        // runs through the program's own shutdown.
        auto* pFrame = static_cast<CMainFrame*>(app.m_pMainWnd);
        CMainDialog* pSheet = pFrame->m_pSheet;
        pSheet->m_bChannelFound = true;
        pFrame->m_pageScan.m_nChannels = 1;
        pFrame->m_pageScan.m_lstFiles.AddTail(Fixture("yellow.avi"));
        QVERIFY(pSheet->SetActivePage(kPlayPage));
        PlayerOf(pFrame->m_pagePlay)->SetPlaybackRate(kSlow);
        QTRY_VERIFY_WITH_TIMEOUT(pFrame->m_pagePlay.m_bPlaying, kTimeout);
        // In the second row the player has been left behind on a page that is no longer active,
        // and it has to be destroyed all the same.
        if (bLeavePage)
            QVERIFY(pSheet->SetActivePage(kSettingsPage));

        // A QPointer turns null when its object is deleted, so both can be asked after the loop,
        // when the raw pointers must not be used any more. The player is looked up now, as that
        // needs a living page.
        const QPointer<CMainFrame> pFrameAlive(pFrame);
        const QPointer<platform::CMediaPlayerControl> pPlayerAlive(PlayerOf(pFrame->m_pagePlay));
        // Queued, so that the window closes inside the event loop that RunUntilQuit starts. With
        // the window as context the call is dropped should the window go first.
        QTimer::singleShot(0, pSheet->GetSafeHwnd(), [pSheet] { pSheet->GetSafeHwnd()->close(); });
        // Closing the sheet has to end the loop by itself; the timeout only keeps a failure from
        // waiting for ever.
        QVERIFY(RunUntilQuit(kTimeout));
        QVERIFY(!pPlayerAlive);
        QVERIFY(!pFrameAlive);
        QVERIFY(fixture.Boxes().m_boxes.empty());
    }
};

ZF_TEST_MAIN(TestPlayer)
#include "tst_player.moc"
