// The scaler that turns decoded frames into the video window's pictures: every pixel format a
// frame can come in reaches the picture in its own colour and opaque; a frame is stretched, or
// centred at its own size and shrunk to fit; a frame with nothing in memory draws nothing.
#include "tests/support/TestMain.h"

#include "platform/player/FrameScaler.h"

#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <cstring>

namespace {

using Planes = QList<QByteArrayList>; // per plane, the byte patterns that fill each line's equal parts

// A frame whose every line of plane i is split into equal parts, each filled with its pattern.
QVideoFrame FilledFrame(QVideoFrameFormat::PixelFormat format, QSize size, const Planes& planes)
{
    QVideoFrame frame(QVideoFrameFormat(size, format));
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    for (int plane = 0; plane < frame.planeCount() && plane < planes.size(); ++plane) {
        const int nLine = frame.bytesPerLine(plane);
        const QByteArrayList& parts = planes[plane];
        const int nPart = nLine / int(parts.size());
        for (int y = 0; y * nLine < frame.mappedBytes(plane); ++y) {
            uchar* pLine = frame.bits(plane) + qsizetype(y) * nLine;
            for (int x = 0; x < nLine; ++x) {
                const QByteArray& pattern = parts[std::min<qsizetype>(x / nPart, parts.size() - 1)];
                pLine[x] = uchar(pattern[(x % nPart) % pattern.size()]);
            }
        }
    }
    frame.unmap();
    return frame;
}

bool Near(QRgb actual, QRgb expected)
{
    // Video colours pass through YUV with 8 bits; a solid colour comes back within a few steps.
    constexpr int kTolerance = 24;
    return std::abs(qRed(actual) - qRed(expected)) <= kTolerance
        && std::abs(qGreen(actual) - qGreen(expected)) <= kTolerance
        && std::abs(qBlue(actual) - qBlue(expected)) <= kTolerance;
}

// A picture as the relay draws into (bPadded), or any other image of that size.
QImage Picture(QSize size, bool bPadded = false)
{
    QImage picture = bPadded ? platform::CFrameScaler::NewPicture(size) : QImage(size, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    return picture;
}

// Red in 8-bit video YUV (BT.601, video range): Y 81, U 90, V 240.
const QByteArray Y("\x51", 1);
const QByteArray U("\x5a", 1);
const QByteArray V("\xf0", 1);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kOrange = qRgb(255, 128, 0);
constexpr QRgb kGrey = qRgb(130, 130, 130);

} // namespace

class TestFrameScaler : public QObject {
    Q_OBJECT
private slots:
    void everyFormatReachesThePictureInItsColour_data()
    {
        QTest::addColumn<QVideoFrameFormat::PixelFormat>("format");
        QTest::addColumn<Planes>("planes");
        QTest::addColumn<QRgb>("colour");
        using F = QVideoFrameFormat;
        // Packed RGB in byte order; an alpha of 0x80 still gives an opaque picture.
        QTest::newRow("ARGB8888") << F::Format_ARGB8888 << Planes{{QByteArray("\x80\xff\x80\x00", 4)}} << kOrange;
        QTest::newRow("ARGB8888 premultiplied")
            << F::Format_ARGB8888_Premultiplied << Planes{{QByteArray("\xff\xff\x80\x00", 4)}} << kOrange;
        QTest::newRow("XRGB8888") << F::Format_XRGB8888 << Planes{{QByteArray("\x00\xff\x80\x00", 4)}} << kOrange;
        QTest::newRow("BGRA8888") << F::Format_BGRA8888 << Planes{{QByteArray("\x00\x80\xff\x80", 4)}} << kOrange;
        QTest::newRow("BGRA8888 premultiplied")
            << F::Format_BGRA8888_Premultiplied << Planes{{QByteArray("\x00\x80\xff\xff", 4)}} << kOrange;
        QTest::newRow("BGRX8888") << F::Format_BGRX8888 << Planes{{QByteArray("\x00\x80\xff\x00", 4)}} << kOrange;
        QTest::newRow("ABGR8888") << F::Format_ABGR8888 << Planes{{QByteArray("\x80\x00\x80\xff", 4)}} << kOrange;
        QTest::newRow("XBGR8888") << F::Format_XBGR8888 << Planes{{QByteArray("\x00\x00\x80\xff", 4)}} << kOrange;
        QTest::newRow("RGBA8888") << F::Format_RGBA8888 << Planes{{QByteArray("\xff\x80\x00\x80", 4)}} << kOrange;
        QTest::newRow("RGBX8888") << F::Format_RGBX8888 << Planes{{QByteArray("\xff\x80\x00\x00", 4)}} << kOrange;
        // Planar and semi-planar YUV, with chroma of half the height.
        QTest::newRow("YUV420P") << F::Format_YUV420P << Planes{{Y}, {U}, {V}} << kRed;
        QTest::newRow("YV12") << F::Format_YV12 << Planes{{Y}, {V}, {U}} << kRed;
        QTest::newRow("NV12") << F::Format_NV12 << Planes{{Y}, {U + V}} << kRed;
        QTest::newRow("NV21") << F::Format_NV21 << Planes{{Y}, {V + U}} << kRed;
        QTest::newRow("IMC1") << F::Format_IMC1 << Planes{{Y}, {V}, {U}} << kRed;
        QTest::newRow("IMC3") << F::Format_IMC3 << Planes{{Y}, {U}, {V}} << kRed;
        QTest::newRow("IMC2") << F::Format_IMC2 << Planes{{Y}, {V, U}} << kRed;
        QTest::newRow("IMC4") << F::Format_IMC4 << Planes{{Y}, {U, V}} << kRed;
        // Packed YUV.
        QTest::newRow("YUYV") << F::Format_YUYV << Planes{{Y + U + Y + V}} << kRed;
        QTest::newRow("UYVY") << F::Format_UYVY << Planes{{U + Y + V + Y}} << kRed;
        QTest::newRow("AYUV") << F::Format_AYUV << Planes{{QByteArray("\x80", 1) + Y + U + V}} << kRed;
        QTest::newRow("AYUV premultiplied")
            << F::Format_AYUV_Premultiplied << Planes{{QByteArray("\xff", 1) + Y + U + V}} << kRed;
        // More than 8 bits, kept in a sample's high bits. (Qt 6.4 lays out frames of its own in YUV422P
        // and YUV420P10 with too short lines, so a test cannot make one; the decoder's carry FFmpeg's.)
        const QByteArray zero("\x00", 1);
        QTest::newRow("P010") << F::Format_P010 << Planes{{zero + Y}, {zero + U + zero + V}} << kRed;
        QTest::newRow("P016") << F::Format_P016 << Planes{{zero + Y}, {zero + U + zero + V}} << kRed;
        // Grey.
        QTest::newRow("Y8") << F::Format_Y8 << Planes{{QByteArray("\x80", 1)}} << kGrey;
        QTest::newRow("Y16") << F::Format_Y16 << Planes{{QByteArray("\x00\x80", 2)}} << kGrey;
    }

    void everyFormatReachesThePictureInItsColour()
    {
        QFETCH(QVideoFrameFormat::PixelFormat, format);
        QFETCH(Planes, planes);
        QFETCH(QRgb, colour);
        const QVideoFrame frame = FilledFrame(format, QSize(32, 16), planes);
        QVERIFY(frame.isValid());
        platform::CFrameScaler scaler;
        QImage picture = Picture(QSize(13, 6), true);
        QVERIFY(scaler.Scale(frame, picture, true));
        QCOMPARE(picture.size(), QSize(13, 6));
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                QVERIFY2(Near(pixel, colour) && qAlpha(pixel) == 0xFF,
                         qPrintable(QStringLiteral("(%1, %2): #%3").arg(x).arg(y).arg(pixel, 8, 16, QLatin1Char('0'))));
            }
    }

    void aFrameIsStretchedOrCentredAndShrunk_data()
    {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("bStretchToFit");
        QTest::addColumn<QRect>("drawn");
        QTest::newRow("stretched up") << QSize(8, 4) << QSize(20, 30) << true << QRect(0, 0, 20, 30);
        QTest::newRow("stretched down") << QSize(64, 64) << QSize(20, 6) << true << QRect(0, 0, 20, 6);
        QTest::newRow("smaller: own size, centred") << QSize(8, 4) << QSize(20, 30) << false << QRect(6, 13, 8, 4);
        QTest::newRow("wider: shrunk, centred") << QSize(64, 16) << QSize(32, 32) << false << QRect(0, 12, 32, 8);
        QTest::newRow("taller: shrunk, centred") << QSize(16, 64) << QSize(32, 32) << false << QRect(12, 0, 8, 32);
        QTest::newRow("same size") << QSize(16, 8) << QSize(16, 8) << false << QRect(0, 0, 16, 8);
    }

    void aFrameIsStretchedOrCentredAndShrunk()
    {
        QFETCH(QSize, frame);
        QFETCH(QSize, picture);
        QFETCH(bool, bStretchToFit);
        QFETCH(QRect, drawn);
        platform::CFrameScaler scaler;
        QImage image = Picture(picture);
        QVERIFY(scaler.Scale(FilledFrame(QVideoFrameFormat::Format_YUV420P, frame, {{Y}, {U}, {V}}), image,
                             bStretchToFit));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                const bool bInside = drawn.contains(x, y);
                QVERIFY2(bInside ? Near(pixel, kRed) : pixel == qRgb(0, 0, 0),
                         qPrintable(QStringLiteral("(%1, %2) %3: #%4")
                                        .arg(x)
                                        .arg(y)
                                        .arg(bInside ? "inside" : "outside")
                                        .arg(pixel, 8, 16, QLatin1Char('0'))));
            }
    }

    void oneScalerServesFramesOfChangingSizesAndFormats()
    {
        // The scaler keeps its setup between frames; a change of size or format must be seen.
        platform::CFrameScaler scaler;
        QImage picture = Picture(QSize(10, 10));
        QVERIFY(scaler.Scale(FilledFrame(QVideoFrameFormat::Format_YUV420P, QSize(16, 16), {{Y}, {U}, {V}}), picture,
                             true));
        QVERIFY(Near(picture.pixel(5, 5), kRed));
        QVERIFY(scaler.Scale(
            FilledFrame(QVideoFrameFormat::Format_BGRX8888, QSize(40, 8), {{QByteArray("\x00\x80\xff\x00", 4)}}),
            picture, true));
        QVERIFY(Near(picture.pixel(5, 5), kOrange));
        picture = Picture(QSize(3, 7));
        QVERIFY(scaler.Scale(FilledFrame(QVideoFrameFormat::Format_Y8, QSize(40, 8), {{QByteArray("\x80", 1)}}),
                             picture, true));
        QVERIFY(Near(picture.pixel(2, 6), kGrey));
    }

    void everyPictureWidthIsDrawnToItsEdges_data()
    {
        // The scaler draws some widths a few columns wider, into the lines' padding, where that loses
        // at most one column in 64 of the frame.
        QTest::addColumn<int>("nWidth");
        QTest::addColumn<bool>("bPadded");
        for (const int nWidth : {1, 2, 13, 15, 16, 17, 31, 32, 33, 63, 64, 65, 191, 192, 207, 415, 416, 417, 1023})
            for (const bool bPadded : {true, false})
                QTest::addRow("%d, %s", nWidth, bPadded ? "the relay's picture" : "any image") << nWidth << bPadded;
    }

    void everyPictureWidthIsDrawnToItsEdges()
    {
        QFETCH(int, nWidth);
        QFETCH(bool, bPadded);
        // Red in the left half of the frame, blue in the right (Y 41, U 240, V 110).
        const QByteArray blueY("\x29", 1);
        const QByteArray blueU("\xf0", 1);
        const QByteArray blueV("\x6e", 1);
        const QVideoFrame frame =
            FilledFrame(QVideoFrameFormat::Format_YUV420P, QSize(256, 8), {{Y, blueY}, {U, blueU}, {V, blueV}});
        platform::CFrameScaler scaler;
        QImage picture = Picture(QSize(nWidth, 5), bPadded);
        const QImage before = picture.copy();
        QVERIFY(scaler.Scale(frame, picture, true));
        QCOMPARE(picture.size(), QSize(nWidth, 5));
        for (int y = 0; y < picture.height(); ++y) {
            int nRed = 0;
            for (int x = 0; x < nWidth; ++x) {
                const QRgb pixel = picture.pixel(x, y);
                QVERIFY2(pixel != before.pixel(x, y) && qAlpha(pixel) == 0xFF,
                         qPrintable(QStringLiteral("(%1, %2) not drawn").arg(x).arg(y)));
                nRed += qRed(pixel) > qBlue(pixel) ? 1 : 0;
            }
            if (nWidth < 13)
                continue; // too narrow for colour of its own: chroma has half the columns
            QVERIFY(Near(picture.pixel(0, y), kRed));
            QVERIFY(Near(picture.pixel(nWidth - 1, y), qRgb(0, 0, 255)));
            // Red turns blue in the middle: the frame is all there, but for the sliver allowed.
            QVERIFY2(std::abs(nRed - nWidth / 2) <= 1 + nWidth / 128, qPrintable(QString::number(nRed)));
        }
    }

    void aFrameWithNothingInMemoryDrawsNothing_data()
    {
        QTest::addColumn<QVideoFrame>("frame");
        QTest::newRow("no frame") << QVideoFrame();
        QTest::newRow("a texture's format")
            << QVideoFrame(QVideoFrameFormat(QSize(16, 16), QVideoFrameFormat::Format_SamplerExternalOES));
        QTest::newRow("a camera's JPEG") << QVideoFrame(QVideoFrameFormat(QSize(16, 16), QVideoFrameFormat::Format_Jpeg));
    }

    void aFrameWithNothingInMemoryDrawsNothing()
    {
        QFETCH(QVideoFrame, frame);
        platform::CFrameScaler scaler;
        QImage picture = Picture(QSize(8, 8));
        QVERIFY(!scaler.Scale(frame, picture, true));
    }
};

ZF_TEST_MAIN(TestFrameScaler)
#include "tst_framescaler.moc"
