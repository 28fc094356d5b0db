/*
 * Turns compressed packets into interleaved 16-bit stereo and hands them to a callback with the
 * time and length of each frame. The constructor opens the codec; Decode feeds it a packet, pulls
 * out the frames that are ready and passes them through Resample, which rebuilds its converter
 * when the input format or the wanted rate changes. Decode uses the codec without checking it, so
 * IsOpen has to hold first. The bytes given to the callback live in m_samples and are overwritten
 * by the next frame.
 */
#include "platform/player/AudioDecoder.h"

#include "platform/player/AudioOutput.h"

namespace platform {

CAudioDecoder::CAudioDecoder(const AVStream& stream)
    : m_timeBase(stream.time_base)
    , m_nStreamRate(stream.codecpar->sample_rate)
{
    const AVCodec* pDecoder = avcodec_find_decoder(stream.codecpar->codec_id);
    CodecPtr pCodec(pDecoder ? avcodec_alloc_context3(pDecoder) : nullptr);
    // Each early return leaves m_pCodec null, which is what IsOpen reports.
    if (!pCodec || avcodec_parameters_to_context(pCodec.get(), stream.codecpar) < 0)
        return;
    pCodec->pkt_timebase = stream.time_base;
    pCodec->thread_count = 1;
    if (avcodec_open2(pCodec.get(), pDecoder, nullptr) < 0)
        return;
    m_pCodec = std::move(pCodec);
}

CAudioDecoder::~CAudioDecoder()
{
    av_channel_layout_uninit(&m_inLayout);
}

bool CAudioDecoder::Decode(const AVPacket* pPacket, int nRate, const Take& take)
{
    // Where nothing is to be heard, a packet that tells its time and length is not decoded at all.
    if (nRate == 0 && pPacket && pPacket->pts != AV_NOPTS_VALUE && pPacket->duration > 0) {
        // With a time base of 1/48000, pts 48000 and duration 1024 give a start of 1.0 s and a
        // length of about 0.0213 s.
        const double dTime = double(pPacket->pts) * av_q2d(m_timeBase);
        const double dLength = double(pPacket->duration) * av_q2d(m_timeBase);
        m_dNextTime = dTime + dLength;
        return take(nullptr, 0, dTime, dLength);
    }
    avcodec_send_packet(m_pCodec.get(), pPacket);
    for (;;) {
        FramePtr pFrame(av_frame_alloc());
        // A negative result ends the loop whether the codec wants more input, is drained or
        // failed, so true does not mean that a frame came out.
        if (!pFrame || avcodec_receive_frame(m_pCodec.get(), pFrame.get()) < 0)
            return true;
        const AVFrame& frame = *pFrame;
        if (frame.nb_samples <= 0 || frame.ch_layout.nb_channels <= 0 || frame.sample_rate <= 0)
            continue;
        const double dTime = frame.best_effort_timestamp != AV_NOPTS_VALUE
            ? double(frame.best_effort_timestamp) * av_q2d(m_timeBase)
            : m_dNextTime;
        const double dLength = double(frame.nb_samples) / frame.sample_rate;
        // Set before the conversion, so that a frame dropped below still moves the time on for a
        // following one without a timestamp.
        m_dNextTime = dTime + dLength;
        if (nRate == 0) {
            if (!take(nullptr, 0, dTime, dLength))
                return false;
            continue;
        }
        if (!Resample(frame, nRate) || m_samples.empty())
            continue;
        if (!take(m_samples.data(), m_samples.size(), dTime, dLength))
            return false;
    }
}

bool CAudioDecoder::Resample(const AVFrame& frame, int nRate)
{
    // The null check matters after a failed rebuild: the other fields then still describe the
    // previous converter.
    const bool bSame = m_pResampler && m_nInFormat == frame.format && m_nInRate == frame.sample_rate
        && m_nOutRate == nRate && av_channel_layout_compare(&m_inLayout, &frame.ch_layout) == 0;
    if (!bSame) {
        m_pResampler.reset();
        av_channel_layout_uninit(&m_inLayout);
        SwrContext* pResampler = nullptr;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        // FFmpeg 5.1 takes the layout of what goes in without const, and only reads it.
        if (swr_alloc_set_opts2(&pResampler, &stereo, AV_SAMPLE_FMT_S16, nRate,
                                const_cast<AVChannelLayout*>(&frame.ch_layout),
                                AVSampleFormat(frame.format), frame.sample_rate, 0, nullptr)
                < 0
            || swr_init(pResampler) < 0) {
            swr_free(&pResampler);
            return false;
        }
        m_pResampler.reset(pResampler);
        m_nInFormat = frame.format;
        m_nInRate = frame.sample_rate;
        m_nOutRate = nRate;
        av_channel_layout_copy(&m_inLayout, &frame.ch_layout);
    }
    // An upper bound that includes samples the converter still holds: 1024 samples from 44100 to
    // 48000 Hz need room for at least 1115, or 4460 bytes.
    const int nMost = swr_get_out_samples(m_pResampler.get(), frame.nb_samples);
    if (nMost <= 0) {
        m_samples.clear();
        return true;
    }
    m_samples.resize(std::size_t(nMost) * CAudioOutput::kBytesPerFrame);
    std::uint8_t* pOut = m_samples.data();
    const int nDone = swr_convert(m_pResampler.get(), &pOut, nMost, const_cast<const std::uint8_t**>(frame.extended_data),
                                  frame.nb_samples);
    if (nDone < 0)
        return false;
    m_samples.resize(std::size_t(nDone) * CAudioOutput::kBytesPerFrame);
    return true;
}

} // namespace platform
