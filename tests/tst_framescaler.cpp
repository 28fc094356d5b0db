// The scaler that turns decoded frames into the video window's pictures: every pixel format a
// decoder gives a frame in reaches the picture in its own colour and opaque; a frame is stretched, or
// centred at its own size and shrunk to fit; a frame with nothing in memory draws nothing.
#include "tests/support/TestMain.h"

#include "platform/player/AvPointers.h"
#include "platform/player/FrameScaler.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <cstring>

namespace {

using Planes = QList<QByteArrayList>; // per plane, the byte patterns that fill each line's equal parts

// A frame as a decoder gives it, whose every line of plane i is split into equal parts, each filled
// with its pattern. A paletted frame's second plane is its palette.
platform::FramePtr FilledFrame(AVPixelFormat format, QSize size, const Planes& planes)
{
    platform::FramePtr pFrame(av_frame_alloc());
    pFrame->format = format;
    pFrame->width = size.width();
    pFrame->height = size.height();
    if (av_frame_get_buffer(pFrame.get(), 0) < 0)
        return nullptr;
    const AVPixFmtDescriptor* pDesc = av_pix_fmt_desc_get(format);
    for (int plane = 0; plane < 4 && pFrame->data[plane] && plane < planes.size(); ++plane) {
        const bool bPalette = (pDesc->flags & AV_PIX_FMT_FLAG_PAL) && plane == 1;
        const bool bChroma = (plane == 1 || plane == 2) && !bPalette;
        const int nLine = bPalette ? 1024 : pFrame->linesize[plane];
        const int nRows = bPalette ? 1 : bChroma ? AV_CEIL_RSHIFT(size.height(), pDesc->log2_chroma_h) : size.height();
        const QByteArrayList& parts = planes[plane];
        const int nPart = nLine / int(parts.size());
        for (int y = 0; y < nRows; ++y) {
            uint8_t* pLine = pFrame->data[plane] + qsizetype(y) * nLine;
            for (int x = 0; x < nLine; ++x) {
                const QByteArray& pattern = parts[std::min<qsizetype>(x / nPart, parts.size() - 1)];
                pLine[x] = uint8_t(pattern[(x % nPart) % pattern.size()]);
            }
        }
    }
    return pFrame;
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
        QTest::addColumn<int>("format");
        QTest::addColumn<Planes>("planes");
        QTest::addColumn<QRgb>("colour");
        const auto row = [](const char* pszName, AVPixelFormat format, const Planes& planes, QRgb colour) {
            QTest::newRow(pszName) << int(format) << planes << colour;
        };
        // RGB in byte order; an alpha of 0x80 still gives an opaque picture.
        row("rgb24", AV_PIX_FMT_RGB24, {{QByteArray("\xff\x80\x00", 3)}}, kOrange);
        row("bgr24", AV_PIX_FMT_BGR24, {{QByteArray("\x00\x80\xff", 3)}}, kOrange);
        row("argb", AV_PIX_FMT_ARGB, {{QByteArray("\x80\xff\x80\x00", 4)}}, kOrange);
        row("rgba", AV_PIX_FMT_RGBA, {{QByteArray("\xff\x80\x00\x80", 4)}}, kOrange);
        row("abgr", AV_PIX_FMT_ABGR, {{QByteArray("\x80\x00\x80\xff", 4)}}, kOrange);
        row("bgra", AV_PIX_FMT_BGRA, {{QByteArray("\x00\x80\xff\x80", 4)}}, kOrange);
        row("0rgb", AV_PIX_FMT_0RGB, {{QByteArray("\x00\xff\x80\x00", 4)}}, kOrange);
        row("bgr0", AV_PIX_FMT_BGR0, {{QByteArray("\x00\x80\xff\x00", 4)}}, kOrange);
        // 5 bits of red, 5 (or 6) of green: 31, 16 (32), 0.
        row("rgb555", AV_PIX_FMT_RGB555LE, {{QByteArray("\x00\x7e", 2)}}, kOrange);
        row("rgb565", AV_PIX_FMT_RGB565LE, {{QByteArray("\x00\xfc", 2)}}, kOrange);
        row("gbrp", AV_PIX_FMT_GBRP, {{QByteArray("\x80", 1)}, {QByteArray("\x00", 1)}, {QByteArray("\xff", 1)}}, kOrange);
        // Paletted: every index names orange (the palette's entries are native 32-bit ARGB).
        row("pal8", AV_PIX_FMT_PAL8, {{QByteArray("\x07", 1)}, {QByteArray("\x00\x80\xff\xff", 4)}}, kOrange);
        // Grey.
        row("gray", AV_PIX_FMT_GRAY8, {{QByteArray("\x80", 1)}}, kGrey);
        row("gray16", AV_PIX_FMT_GRAY16LE, {{QByteArray("\x00\x80", 2)}}, kGrey);
        // Planar YUV of every subsampling, video range, and the JPEG formats in full range (red is Y 76,
        // U 85, V 255 there).
        for (const auto& [pszName, format] : {std::pair("yuv420p", AV_PIX_FMT_YUV420P), std::pair("yuv422p", AV_PIX_FMT_YUV422P),
                                             std::pair("yuv444p", AV_PIX_FMT_YUV444P), std::pair("yuv411p", AV_PIX_FMT_YUV411P),
                                             std::pair("yuv410p", AV_PIX_FMT_YUV410P), std::pair("yuv440p", AV_PIX_FMT_YUV440P)})
            row(pszName, format, {{Y}, {U}, {V}}, kRed);
        const Planes fullRed{{QByteArray("\x4c", 1)}, {QByteArray("\x55", 1)}, {QByteArray("\xff", 1)}};
        row("yuvj420p", AV_PIX_FMT_YUVJ420P, fullRed, kRed);
        row("yuvj422p", AV_PIX_FMT_YUVJ422P, fullRed, kRed);
        row("yuvj444p", AV_PIX_FMT_YUVJ444P, fullRed, kRed);
        row("yuva420p", AV_PIX_FMT_YUVA420P, {{Y}, {U}, {V}, {QByteArray("\x80", 1)}}, kRed);
        // Semi-planar and packed.
        row("nv12", AV_PIX_FMT_NV12, {{Y}, {U + V}}, kRed);
        row("nv21", AV_PIX_FMT_NV21, {{Y}, {V + U}}, kRed);
        row("yuyv422", AV_PIX_FMT_YUYV422, {{Y + U + Y + V}}, kRed);
        row("uyvy422", AV_PIX_FMT_UYVY422, {{U + Y + V + Y}}, kRed);
        // More than 8 bits: 10 in the low bits of 16 (Y 324, U 360, V 960), or in the high bits.
        const Planes red10{{QByteArray("\x44\x01", 2)}, {QByteArray("\x68\x01", 2)}, {QByteArray("\xc0\x03", 2)}};
        row("yuv420p10", AV_PIX_FMT_YUV420P10LE, red10, kRed);
        row("yuv422p10", AV_PIX_FMT_YUV422P10LE, red10, kRed);
        row("yuv444p10", AV_PIX_FMT_YUV444P10LE, red10, kRed);
        const QByteArray zero("\x00", 1);
        row("p010", AV_PIX_FMT_P010LE, {{zero + Y}, {zero + U + zero + V}}, kRed);
    }

    void everyFormatReachesThePictureInItsColour()
    {
        QFETCH(int, format);
        QFETCH(Planes, planes);
        QFETCH(QRgb, colour);
        const platform::FramePtr pFrame = FilledFrame(AVPixelFormat(format), QSize(32, 16), planes);
        QVERIFY(pFrame);
        platform::CFrameScaler scaler;
        QImage picture = Picture(QSize(13, 6), true);
        QVERIFY(scaler.Scale(*pFrame, picture, true));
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
        QVERIFY(scaler.Scale(*FilledFrame(AV_PIX_FMT_YUV420P, frame, {{Y}, {U}, {V}}), image, bStretchToFit));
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
        QVERIFY(scaler.Scale(*FilledFrame(AV_PIX_FMT_YUV420P, QSize(16, 16), {{Y}, {U}, {V}}), picture, true));
        QVERIFY(Near(picture.pixel(5, 5), kRed));
        QVERIFY(scaler.Scale(*FilledFrame(AV_PIX_FMT_BGR0, QSize(40, 8), {{QByteArray("\x00\x80\xff\x00", 4)}}),
                             picture, true));
        QVERIFY(Near(picture.pixel(5, 5), kOrange));
        picture = Picture(QSize(3, 7));
        QVERIFY(scaler.Scale(*FilledFrame(AV_PIX_FMT_GRAY8, QSize(40, 8), {{QByteArray("\x80", 1)}}), picture, true));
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
        const platform::FramePtr pFrame =
            FilledFrame(AV_PIX_FMT_YUV420P, QSize(256, 8), {{Y, blueY}, {U, blueU}, {V, blueV}});
        platform::CFrameScaler scaler;
        QImage picture = Picture(QSize(nWidth, 5), bPadded);
        const QImage before = picture.copy();
        QVERIFY(scaler.Scale(*pFrame, picture, true));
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
        QTest::addColumn<int>("format");
        QTest::addColumn<QSize>("size");
        QTest::newRow("no frame") << int(AV_PIX_FMT_NONE) << QSize();
        QTest::newRow("no planes") << int(AV_PIX_FMT_YUV420P) << QSize(16, 16);
        QTest::newRow("a hardware surface") << int(AV_PIX_FMT_VAAPI) << QSize(16, 16);
    }

    void aFrameWithNothingInMemoryDrawsNothing()
    {
        QFETCH(int, format);
        QFETCH(QSize, size);
        platform::FramePtr pFrame(av_frame_alloc());
        pFrame->format = format;
        pFrame->width = size.width();
        pFrame->height = size.height();
        platform::CFrameScaler scaler;
        QImage picture = Picture(QSize(8, 8));
        QVERIFY(!scaler.Scale(*pFrame, picture, true));
    }
};

ZF_TEST_MAIN(TestFrameScaler)
#include "tst_framescaler.moc"
