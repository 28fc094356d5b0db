// The start-up check of the media framework, on this machine's Qt plugins.
#include "tests/support/TestMain.h"

#include "platform/player/MediaFramework.h"

#include <QFile>
#include <QTest>

namespace {

// Whether the codec library that every media backend brings in has been loaded into this process.
bool CodecLibraryLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libavcodec");
}

} // namespace

class TestMediaFramework : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { qputenv("QT_MEDIA_BACKEND", "ffmpeg"); }

    void selectedBackendMustBeInstalled_data()
    {
        QTest::addColumn<QByteArray>("backend");
        QTest::addColumn<bool>("bAvailable");
        QTest::newRow("ffmpeg") << QByteArray("ffmpeg") << true;
        QTest::newRow("a backend that is not installed") << QByteArray("nonexistent") << false;
        // Qt matches the name exactly; it could not create a player for this one.
        QTest::newRow("ffmpeg in other case") << QByteArray("FFmpeg") << false;
    }

    void selectedBackendMustBeInstalled()
    {
        QFETCH(QByteArray, backend);
        QFETCH(bool, bAvailable);
        qputenv("QT_MEDIA_BACKEND", backend);
        QCOMPARE(platform::InitMediaFramework(), bAvailable);
    }

    void checkLoadsNoCodecs()
    {
        if (CodecLibraryLoaded())
            QSKIP("the codecs were loaded before the test");
        QVERIFY(platform::InitMediaFramework());
        QVERIFY(!CodecLibraryLoaded());
    }
};

ZF_TEST_MAIN(TestMediaFramework)
#include "tst_mediaframework.moc"
