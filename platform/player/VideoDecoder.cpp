#include "platform/player/VideoDecoder.h"

#include <algorithm>
#include <thread>

namespace platform {

namespace {
// The longest a frame may be shown before the next one; longer, the next one's timestamp jumped.
constexpr double kLongestGap = 30.0;

double Seconds(std::int64_t nTime, AVRational timeBase)
{
    return double(nTime) * av_q2d(timeBase);
}

// A rate that gives a frame's duration: neither unknown nor absurd.
bool IsUsableRate(AVRational rate)
{
    return rate.num > 0 && rate.den > 0 && av_q2d(rate) >= 0.01 && av_q2d(rate) <= 1000.0;
}
#ifdef ZF_TSAN
FramePtr OwnCopy(const AVFrame& frame)
{
    FramePtr pCopy(av_frame_alloc());
    if (!pCopy)
        return nullptr;
    pCopy->format = frame.format;
    pCopy->width = frame.width;
    pCopy->height = frame.height;
    if (av_frame_get_buffer(pCopy.get(), 0) < 0 || av_frame_copy(pCopy.get(), &frame) < 0
        || av_frame_copy_props(pCopy.get(), &frame) < 0)
        return nullptr;
    return pCopy;
}
#endif
} // namespace

bool CVideoDecoder::IsShowable(int nWidth, int nHeight)
{
    return nWidth > 0 && nHeight > 0 && nWidth <= kLargestSide && nHeight <= kLargestSide
        && std::int64_t(nWidth) * nHeight <= kLargestArea;
}

int CVideoDecoder::ThreadsFor(int nWidth, int nHeight, unsigned nCores)
{
    constexpr std::int64_t kPixelsPerThread = std::int64_t(1280) * 720;
    const std::int64_t nWanted = (std::int64_t(nWidth) * nHeight + kPixelsPerThread - 1) / kPixelsPerThread;
    return int(std::clamp<std::int64_t>(nWanted, 1, std::clamp<std::int64_t>(nCores, 1, 8)));
}

int CVideoDecoder::ReductionFor(int nWidth, int nHeight, int nShownWidth, int nShownHeight, int nMost)
{
    int nReduction = 0;
    while (nReduction < nMost && (nWidth >> (nReduction + 1)) >= nShownWidth && (nHeight >> (nReduction + 1)) >= nShownHeight)
        ++nReduction;
    return nReduction;
}

CVideoDecoder::CVideoDecoder(const AVStream& stream, int nShownWidth, int nShownHeight)
    : m_timeBase(stream.time_base)
{
    const AVCodecParameters& params = *stream.codecpar;
    // An unknown size (0) is left to the decoder, which refuses too large a frame as it comes.
    if ((params.width > 0 || params.height > 0) && !IsShowable(params.width, params.height))
        return;
    const AVCodec* pDecoder = avcodec_find_decoder(params.codec_id);
    CodecPtr pCodec(pDecoder ? avcodec_alloc_context3(pDecoder) : nullptr);
    if (!pCodec || avcodec_parameters_to_context(pCodec.get(), &params) < 0)
        return;
    pCodec->pkt_timebase = stream.time_base;
    // The decoder refuses a frame of more pixels before it allocates it, whatever the headers said;
    // one with too long a side is dropped once decoded.
    pCodec->max_pixels = kLargestArea;
    pCodec->lowres = nShownWidth > 0 && nShownHeight > 0
        ? ReductionFor(params.width, params.height, nShownWidth, nShownHeight, pDecoder->max_lowres)
        : 0;
    pCodec->thread_count = ThreadsFor(params.width >> pCodec->lowres, params.height >> pCodec->lowres,
                                      std::thread::hardware_concurrency());
#ifdef ZF_TSAN
    // Frame threads hand their frames to this one through atomics inside libavcodec, which
    // ThreadSanitizer cannot see in a library not built for it; slice threads fill frames that this
    // thread allocated, and meet it under locks it sees.
    pCodec->thread_type = FF_THREAD_SLICE;
#endif
    if (avcodec_open2(pCodec.get(), pDecoder, nullptr) < 0)
        return;
    if (IsUsableRate(stream.avg_frame_rate))
        m_dFrameDuration = 1.0 / av_q2d(stream.avg_frame_rate);
    else if (IsUsableRate(stream.r_frame_rate))
        m_dFrameDuration = 1.0 / av_q2d(stream.r_frame_rate);
    m_pCodec = std::move(pCodec);
}

bool CVideoDecoder::Decode(const AVPacket* pPacket, const std::function<bool(DecodedFrame)>& take)
{
    // A packet the decoder cannot take (a broken one) is dropped; the frames before it still come.
    avcodec_send_packet(m_pCodec.get(), pPacket);
    for (;;) {
        FramePtr pFrame(av_frame_alloc());
        if (!pFrame || avcodec_receive_frame(m_pCodec.get(), pFrame.get()) < 0)
            return true;
        if (!IsShowable(pFrame->width, pFrame->height))
            continue;
#ifdef ZF_TSAN
        // A frame may share a buffer with the decoder (a paletted one its palette), whose reference
        // count lives in atomics of libavutil that ThreadSanitizer cannot see: it goes on as a copy.
        pFrame = OwnCopy(*pFrame);
        if (!pFrame)
            continue;
#endif
        if (!take(Timed(std::move(pFrame))))
            return false;
    }
}

DecodedFrame CVideoDecoder::Timed(FramePtr pFrame)
{
    const double dDuration = pFrame->pkt_duration > 0 ? Seconds(pFrame->pkt_duration, m_timeBase) : m_dFrameDuration;
    double dTime = m_dLastTime + (m_bAny ? dDuration : 0.0);
    if (pFrame->best_effort_timestamp != AV_NOPTS_VALUE) {
        const double dOwn = Seconds(pFrame->best_effort_timestamp, m_timeBase);
        // A frame far ahead of the one before is one whose timestamp jumped, not one to wait for.
        if (!m_bAny || (dOwn > m_dLastTime && dOwn - m_dLastTime <= kLongestGap))
            dTime = dOwn;
    }
    m_dLastTime = dTime;
    m_bAny = true;
    return {std::move(pFrame), dTime, std::clamp(dDuration, 0.001, 10.0)};
}

} // namespace platform
