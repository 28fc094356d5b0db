// The frame relay on its own, between a test that hands frames over as the
// decoder does and a video window: which frames reach the window when a
// source, a pause, a resize or the end come between hand-over and show.
#include "tests/support/TestMain.h"

#include "platform/player/FrameRelay.h"
#include "platform/player/VideoWindow.h"

#include <chrono>
#include <cstdint>
#include <thread>

namespace {

constexpr int kTimeout = 30000;

QRgb ColourNamed(const QString& strName)
{
    if (strName == QLatin1String("red"))
        return qRgb(255, 0, 0);
    if (strName == QLatin1String("green"))
        return qRgb(0, 255, 0);
    return qRgb(0, 0, 0);
}

// A frame as a decoder might hand it over, of one colour.
platform::FramePtr SolidFrame(QRgb colour)
{
    platform::FramePtr pFrame(av_frame_alloc());
    pFrame->format = AV_PIX_FMT_BGR0;
    pFrame->width = 32;
    pFrame->height = 24;
    if (av_frame_get_buffer(pFrame.get(), 0) < 0)
        return nullptr;
    for (int y = 0; y < pFrame->height; ++y) {
        auto* pLine = reinterpret_cast<quint32*>(pFrame->data[0] + qsizetype(y) * pFrame->linesize[0]);
        std::fill(pLine, pLine + pFrame->width, quint32(colour));
    }
    return pFrame;
}

// Until the relay's thread has scaled and posted what it was given, without taking anything the
// window's thread was posted.
void UntilIdle(const platform::CFrameRelay& relay)
{
    while (!relay.IsIdle())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool Shows(const platform::CVideoWindow& window, QRgb colour)
{
    const QImage& picture = window.GetPicture();
    return !picture.isNull() && (picture.pixel(picture.width() / 2, picture.height() / 2) & 0x00FFFFFF) == (colour & 0x00FFFFFF);
}

} // namespace

class TestFrameRelay : public QObject {
    Q_OBJECT
private slots:
    // Steps: "expect N" (the control expects source N); "deliver COLOUR N" (a frame of source N handed
    // over); "scaled" (the relay's thread has scaled and posted the picture, while the window's thread
    // does nothing); "pause"; "resize W H" (the window and the relay's size); "stop"; "show" (the
    // window's thread takes what was posted).
    void whatReachesTheWindow_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("strNever"); // a colour that must never be shown
        QTest::addColumn<QString>("strShown"); // what the window shows in the end ("black": nothing)
        QTest::addColumn<QSize>("size");       // and at what size
        QTest::newRow("a frame of a source not yet expected")
            << QStringList{"expect 1", "deliver red 2", "scaled", "show", "deliver green 1"} << "red" << "green"
            << QSize(64, 48);
        QTest::newRow("a frame of an earlier source")
            << QStringList{"expect 1", "expect 2", "deliver red 1", "scaled", "show", "deliver green 2"} << "red"
            << "green" << QSize(64, 48);
        QTest::newRow("a frame of an earlier source, scaled before the switch")
            << QStringList{"expect 1", "deliver red 1", "scaled", "expect 2", "show", "deliver green 2"} << "red"
            << "green" << QSize(64, 48);
        QTest::newRow("a frame across a pause")
            << QStringList{"expect 1", "deliver red 1", "scaled", "pause", "show", "deliver green 1"} << "red"
            << "green" << QSize(64, 48);
        QTest::newRow("a resize between hand-over and show")
            << QStringList{"expect 1", "deliver red 1", "scaled", "resize 128 96", "show"} << "green" << "red"
            << QSize(128, 96);
        QTest::newRow("a stop with a show still queued")
            << QStringList{"expect 1", "deliver red 1", "scaled", "stop", "show", "deliver green 1", "show"} << "red"
            << "black" << QSize(64, 48);
        QTest::newRow("a frame before the window has a size")
            << QStringList{"resize 0 0", "expect 1", "deliver red 1", "scaled", "show", "resize 64 48"} << "green"
            << "red" << QSize(64, 48);
    }

    void whatReachesTheWindow()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, strNever);
        QFETCH(QString, strShown);
        QFETCH(QSize, size);
        platform::CVideoWindow window(nullptr);
        window.resize(64, 48);
        window.show();
        const std::shared_ptr<platform::CFrameRelay> pRelay = platform::CFrameRelay::Create(&window, true);
        pRelay->SetSize(window.size());
        const QRgb never = ColourNamed(strNever);
        for (const QString& strStep : steps) {
            const QStringList words = strStep.split(QLatin1Char(' '));
            const QString& strVerb = words.front();
            const auto number = [&words](int i) { return words.value(i).toInt(); };
            if (strVerb == QLatin1String("expect")) {
                pRelay->ExpectSource(std::uint64_t(number(1)));
            } else if (strVerb == QLatin1String("deliver")) {
                pRelay->Deliver(SolidFrame(ColourNamed(words.value(1))), std::uint64_t(number(2)));
            } else if (strVerb == QLatin1String("scaled")) {
                UntilIdle(*pRelay);
            } else if (strVerb == QLatin1String("pause")) {
                pRelay->DropFramesSoFar();
            } else if (strVerb == QLatin1String("resize")) {
                window.resize(number(1), number(2));
                pRelay->SetSize(window.size());
            } else if (strVerb == QLatin1String("stop")) {
                pRelay->StopAndWait();
            } else if (strVerb == QLatin1String("show")) {
                QCoreApplication::processEvents();
            } else {
                QFAIL(qPrintable(strStep));
            }
            QVERIFY2(!Shows(window, never), qPrintable(strStep));
        }
        QTRY_VERIFY_WITH_TIMEOUT(Shows(window, ColourNamed(strShown)), kTimeout);
        QCOMPARE(window.GetPicture().size(), size);
        // What the relay handed on before its end shows no longer after it.
        UntilIdle(*pRelay);
        QCoreApplication::processEvents();
        QVERIFY(Shows(window, ColourNamed(strShown)));
        pRelay->StopAndWait();
    }
};

ZF_TEST_MAIN(TestFrameRelay)
#include "tst_framerelay.moc"
