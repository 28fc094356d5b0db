#include "platform/player/FrameScaler.h"

#include <cstdlib>
#include <cstring>

extern "C" {
#include <libavutil/frame.h>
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

// The colours a frame's matrix names; where it names none, the convention of its size (HD and larger
// in BT.709, smaller in BT.601), as players do.
int ScalerColourSpace(const AVFrame& frame)
{
    switch (frame.colorspace) {
    case AVCOL_SPC_BT709:
        return SWS_CS_ITU709;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
        return SWS_CS_BT2020;
    case AVCOL_SPC_SMPTE240M:
        return SWS_CS_SMPTE240M;
    case AVCOL_SPC_FCC:
        return SWS_CS_FCC;
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M:
        return SWS_CS_ITU601;
    default:
        return frame.height >= 720 ? SWS_CS_ITU709 : SWS_CS_ITU601;
    }
}

// Full range where the frame says so or its format is one of the JPEG ones, which are full by name.
bool IsFullRange(const AVFrame& frame)
{
    switch (frame.format) {
    case AV_PIX_FMT_YUVJ420P:
    case AV_PIX_FMT_YUVJ422P:
    case AV_PIX_FMT_YUVJ444P:
    case AV_PIX_FMT_YUVJ440P:
    case AV_PIX_FMT_YUVJ411P:
        return true;
    default:
        return frame.color_range == AVCOL_RANGE_JPEG;
    }
}

// The formats as the scaler reads them: the JPEG ones as the same planes, with the range set apart; a
// video is opaque, so alpha is read as padding or left out, and the scaler writes an opaque picture.
AVPixelFormat ScalerFormatOf(int nFormat)
{
    switch (nFormat) {
    case AV_PIX_FMT_ARGB:
        return AV_PIX_FMT_0RGB;
    case AV_PIX_FMT_RGBA:
        return AV_PIX_FMT_RGB0;
    case AV_PIX_FMT_ABGR:
        return AV_PIX_FMT_0BGR;
    case AV_PIX_FMT_BGRA:
        return AV_PIX_FMT_BGR0;
    case AV_PIX_FMT_YUVA420P:
        return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVA422P:
        return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVA444P:
        return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_GBRAP:
        return AV_PIX_FMT_GBRP;
    case AV_PIX_FMT_YUVJ420P:
        return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P:
        return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P:
        return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P:
        return AV_PIX_FMT_YUV440P;
    case AV_PIX_FMT_YUVJ411P:
        return AV_PIX_FMT_YUV411P;
    default:
        return AVPixelFormat(nFormat);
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

// Converts and scales the frame to fill the image (a picture as NewPicture makes it).
bool ScaleInto(SwsContext*& pContext, std::unique_ptr<ScalerSetup>& pSetup, const AVFrame& frame, QImage& image)
{
    const ScalerSetup setup{QSize(frame.width, frame.height), ScalerFormatOf(frame.format), image.size(),
                            ScalerColourSpace(frame), IsFullRange(frame) ? 1 : 0};
    if (!pContext || setup != *pSetup) {
        sws_freeContext(pContext);
        // BGRA is RGB32's byte order; from an opaque source the scaler writes an opaque alpha. Of its
        // methods, averaging areas costs least for frames larger than the window (at the page's size
        // half of bilinear's time at 1080p, 40 % at 4K) without the aliasing of the cheaper ones, and
        // is bilinear for frames smaller (bench_videoframe shows cost and picture of each).
        pContext = sws_getContext(frame.width, frame.height, AVPixelFormat(setup.nFormat), ScalerWidth(image.width()),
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
    return sws_scale(pContext, frame.data, frame.linesize, 0, frame.height, &pTarget, &nTargetLine) > 0;
}

} // namespace

CFrameScaler::CFrameScaler() = default;

CFrameScaler::~CFrameScaler()
{
    sws_freeContext(m_pContext);
}

bool CFrameScaler::Scale(const AVFrame& frame, QImage& picture, bool bStretchToFit)
{
    if (picture.isNull() || picture.format() != QImage::Format_RGB32 || frame.width <= 0 || frame.height <= 0
        || !frame.data[0] || !sws_isSupportedInput(ScalerFormatOf(frame.format)))
        return false;
    const QSize size(frame.width, frame.height);
    const QRect target = TargetRect(size, picture.size(), bStretchToFit);
    const std::lock_guard lock(m_mutex);
    if (target == picture.rect() && IsPaddedPicture(picture, picture.size()))
        return ScaleInto(m_pContext, m_pSetup, frame, picture);
    // A part of the picture, or one whose lines are not padded: drawn apart, then copied.
    QImage part = NewPicture(target.size());
    if (part.isNull() || !ScaleInto(m_pContext, m_pSetup, frame, part))
        return false;
    if (target != picture.rect())
        picture.fill(Qt::black);
    for (int y = 0; y < part.height(); ++y)
        std::memcpy(picture.scanLine(target.top() + y) + qsizetype(target.left()) * 4, part.constScanLine(y),
                    size_t(part.width()) * 4);
    return true;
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
