#include "platform/player/FrameScaler.h"

#include <QVideoFrame>

#include <array>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

namespace platform {

// The scaler's setup: a new one costs more than a frame, so it is made again only when the frames or
// the picture change.
struct ScalerSetup {
    QSize source;
    int nFormat = AV_PIX_FMT_NONE;
    QSize target;
    int nColourSpace = 0;
    int nRange = 0;
    bool operator==(const ScalerSetup&) const = default;
};

namespace {

// A mapped frame as the scaler reads it.
struct SourcePlanes {
    AVPixelFormat format = AV_PIX_FMT_NONE;
    std::array<const uint8_t*, 4> data{};
    std::array<int, 4> linesize{};
    QSize size;
};

// The formats whose planes the scaler reads as they are. A video is opaque: alpha is read as padding,
// so that the scaler writes RGB32's opaque alpha byte.
AVPixelFormat ScalerFormatOf(QVideoFrameFormat::PixelFormat format)
{
    switch (format) {
    case QVideoFrameFormat::Format_ARGB8888:
    case QVideoFrameFormat::Format_ARGB8888_Premultiplied:
    case QVideoFrameFormat::Format_XRGB8888:
        return AV_PIX_FMT_0RGB;
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRA8888_Premultiplied:
    case QVideoFrameFormat::Format_BGRX8888:
        return AV_PIX_FMT_BGR0;
    case QVideoFrameFormat::Format_ABGR8888:
    case QVideoFrameFormat::Format_XBGR8888:
        return AV_PIX_FMT_0BGR;
    case QVideoFrameFormat::Format_RGBA8888:
    case QVideoFrameFormat::Format_RGBX8888:
        return AV_PIX_FMT_RGB0;
    case QVideoFrameFormat::Format_YUV420P:
        return AV_PIX_FMT_YUV420P;
    case QVideoFrameFormat::Format_YUV422P:
        return AV_PIX_FMT_YUV422P;
    case QVideoFrameFormat::Format_YUV420P10:
        return AV_PIX_FMT_YUV420P10LE;
    case QVideoFrameFormat::Format_UYVY:
        return AV_PIX_FMT_UYVY422;
    case QVideoFrameFormat::Format_YUYV:
        return AV_PIX_FMT_YUYV422;
    case QVideoFrameFormat::Format_NV12:
        return AV_PIX_FMT_NV12;
    case QVideoFrameFormat::Format_NV21:
        return AV_PIX_FMT_NV21;
    case QVideoFrameFormat::Format_Y8:
        return AV_PIX_FMT_GRAY8;
    case QVideoFrameFormat::Format_Y16:
        return AV_PIX_FMT_GRAY16LE;
    case QVideoFrameFormat::Format_P010:
        return AV_PIX_FMT_P010LE;
    case QVideoFrameFormat::Format_P016:
        return AV_PIX_FMT_P016LE;
    default:
        return AV_PIX_FMT_NONE;
    }
}

// Planes in the given order, as 4:2:0 planar Y, U, V.
SourcePlanes Yuv420(const QVideoFrame& frame, std::array<const uint8_t*, 3> data, std::array<int, 3> linesize)
{
    return {AV_PIX_FMT_YUV420P, {data[0], data[1], data[2]}, {linesize[0], linesize[1], linesize[2]}, frame.size()};
}

// The planes of a mapped frame, for the scaler. The few formats it has no name for are the same
// planes in another order (YV12, IMC), or are converted here in software (AYUV, into scratch).
// Formats that only a camera or a texture delivers (JPEG, samplers) give nothing.
SourcePlanes PlanesOf(const QVideoFrame& frame, QByteArray& scratch)
{
    const auto* p0 = frame.bits(0);
    const auto* p1 = frame.bits(1);
    const auto* p2 = frame.bits(2);
    const int n0 = frame.bytesPerLine(0);
    const int n1 = frame.bytesPerLine(1);
    const int n2 = frame.bytesPerLine(2);
    switch (frame.pixelFormat()) {
    case QVideoFrameFormat::Format_YV12:
    case QVideoFrameFormat::Format_IMC1: // V above U, each line as wide as the luma's
        return Yuv420(frame, {p0, p2, p1}, {n0, n2, n1});
    case QVideoFrameFormat::Format_IMC3:
        return Yuv420(frame, {p0, p1, p2}, {n0, n1, n2});
    case QVideoFrameFormat::Format_IMC2: // each chroma line holds V in its first half, U in its second
        return Yuv420(frame, {p0, p1 + n1 / 2, p1}, {n0, n1, n1});
    case QVideoFrameFormat::Format_IMC4:
        return Yuv420(frame, {p0, p1, p1 + n1 / 2}, {n0, n1, n1});
    case QVideoFrameFormat::Format_AYUV:
    case QVideoFrameFormat::Format_AYUV_Premultiplied: {
        // Bytes A, Y, U, V: the scaler knows them only with 16 bits each. The video is opaque.
        scratch.resize(qsizetype(n0) * frame.height() * 2);
        auto* pTarget = reinterpret_cast<quint16*>(scratch.data());
        for (qsizetype i = 0; i < qsizetype(n0) * frame.height(); ++i)
            pTarget[i] = i % 4 == 0 ? 0xFFFF : quint16(p0[i] * 257);
        return {AV_PIX_FMT_AYUV64LE, {reinterpret_cast<const uint8_t*>(scratch.constData())}, {n0 * 2}, frame.size()};
    }
    default:
        break;
    }
    SourcePlanes planes{ScalerFormatOf(frame.pixelFormat()), {}, {}, frame.size()};
    for (int i = 0; i < frame.planeCount() && i < 4; ++i) {
        planes.data[i] = frame.bits(i);
        planes.linesize[i] = frame.bytesPerLine(i);
    }
    return planes;
}

int ScalerColourSpace(QVideoFrameFormat::ColorSpace colourSpace)
{
    switch (colourSpace) {
    case QVideoFrameFormat::ColorSpace_BT709:
        return SWS_CS_ITU709;
    case QVideoFrameFormat::ColorSpace_BT2020:
        return SWS_CS_BT2020;
    default:
        return SWS_CS_ITU601;
    }
}

// Where the frame goes in the picture: all of it when stretched, else centred at its own size, or
// shrunk keeping its proportions where the picture is smaller.
QRect TargetRect(QSize frame, QSize picture, bool bStretchToFit)
{
    if (bStretchToFit)
        return QRect(QPoint(), picture);
    QSize size = frame;
    if (size.width() > picture.width() || size.height() > picture.height())
        size = frame.scaled(picture, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    return QRect(QPoint((picture.width() - size.width()) / 2, (picture.height() - size.height()) / 2), size);
}

// The scaler writes up to 16 pixels at a time, and some of its converters whole lines to their stride.
constexpr int kPixelBlock = 16;

// The width the scaler draws for a picture of the given width: a few columns wider where it would take
// a slow path, at an odd width (it then interpolates colour at full resolution in plain C, three times
// the cost) or a multiple of 16 pixels (its AVX2 path with gathered loads, 40 % more on processors
// whose gather is slow). The columns beyond the picture's width fall into its lines' padding, so the
// frame loses a sliver at its right edge: at most one column in 64, else the width is kept.
int ScalerWidth(int nWidth)
{
    const int nEven = nWidth + nWidth % 2;
    const int nFast = nEven % kPixelBlock == 0 ? nEven + 2 : nEven;
    return (nFast - nWidth) * 64 <= nWidth ? nFast : nWidth;
}

qsizetype PaddedLine(int nWidth)
{
    return qsizetype((ScalerWidth(nWidth) + kPixelBlock - 1) / kPixelBlock) * kPixelBlock * 4;
}

// Converts and scales the source to fill the image (a picture as NewPicture makes it).
bool ScaleInto(SwsContext*& pContext, std::unique_ptr<ScalerSetup>& pSetup, const SourcePlanes& source,
               const QVideoFrameFormat& format, QImage& image)
{
    const ScalerSetup setup{source.size, source.format, image.size(), ScalerColourSpace(format.colorSpace()),
                            format.colorRange() == QVideoFrameFormat::ColorRange_Full ? 1 : 0};
    if (!pContext || setup != *pSetup) {
        sws_freeContext(pContext);
        // BGRA is RGB32's byte order; from an opaque source the scaler writes an opaque alpha. Of its
        // methods, averaging areas costs least for frames larger than the window (at the page's size
        // half of bilinear's time at 1080p, 40 % at 4K) without the aliasing of the cheaper ones, and
        // is bilinear for frames smaller (bench_videoframe shows cost and picture of each).
        pContext = sws_getContext(source.size.width(), source.size.height(), source.format, ScalerWidth(image.width()),
                                  image.height(), AV_PIX_FMT_BGRA, SWS_AREA, nullptr, nullptr, nullptr);
        pSetup.reset();
        if (!pContext)
            return false;
        sws_setColorspaceDetails(pContext, sws_getCoefficients(setup.nColourSpace), setup.nRange,
                                 sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
        pSetup = std::make_unique<ScalerSetup>(setup);
    }
    uint8_t* pTarget = image.bits();
    const int nTargetLine = int(image.bytesPerLine());
    return sws_scale(pContext, source.data.data(), source.linesize.data(), 0, source.size.height(), &pTarget,
                     &nTargetLine)
        > 0;
}

} // namespace

CFrameScaler::CFrameScaler() = default;

CFrameScaler::~CFrameScaler()
{
    sws_freeContext(m_pContext);
}

bool CFrameScaler::Scale(const QVideoFrame& frame, QImage& picture, bool bStretchToFit)
{
    if (picture.isNull() || picture.format() != QImage::Format_RGB32)
        return false;
    QVideoFrame mapped(frame);
    if (!mapped.map(QVideoFrame::ReadOnly))
        return false;
    QByteArray scratch;
    const SourcePlanes source = PlanesOf(mapped, scratch);
    bool bDrawn = false;
    if (source.format != AV_PIX_FMT_NONE && !source.size.isEmpty()) {
        const QRect target = TargetRect(source.size, picture.size(), bStretchToFit);
        const std::lock_guard lock(m_mutex);
        if (target == picture.rect() && IsPaddedPicture(picture, picture.size())) {
            bDrawn = ScaleInto(m_pContext, m_pSetup, source, mapped.surfaceFormat(), picture);
        } else {
            // A part of the picture, or one whose lines are not padded: drawn apart, then copied.
            QImage part = NewPicture(target.size());
            bDrawn = !part.isNull() && ScaleInto(m_pContext, m_pSetup, source, mapped.surfaceFormat(), part);
            if (bDrawn && target != picture.rect())
                picture.fill(Qt::black);
            for (int y = 0; bDrawn && y < part.height(); ++y)
                std::memcpy(picture.scanLine(target.top() + y) + qsizetype(target.left()) * 4, part.constScanLine(y),
                            size_t(part.width()) * 4);
        }
    }
    mapped.unmap();
    return bDrawn;
}

QImage CFrameScaler::NewPicture(QSize size)
{
    if (size.isEmpty())
        return {};
    const qsizetype nLine = PaddedLine(size.width());
    void* pData = std::malloc(size_t(nLine) * size_t(size.height()));
    if (!pData)
        return {};
    return QImage(static_cast<uchar*>(pData), size.width(), size.height(), nLine, QImage::Format_RGB32,
                  [](void* p) { std::free(p); }, pData);
}

bool CFrameScaler::IsPaddedPicture(const QImage& image, QSize size)
{
    return image.size() == size && image.format() == QImage::Format_RGB32
        && image.bytesPerLine() >= PaddedLine(size.width());
}

} // namespace platform
