#pragma once
// A clip's sound decoded and resampled to what the output takes (16-bit
// stereo at its rate), from each frame's own format, rate and channels, so
// that a stream whose parameters change on the way, or come only with its
// first frame, is converted right. A frame that cannot be decoded or has no
// channels is dropped.
#include "platform/player/AvPointers.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class CAudioDecoder {
public:
    // The samples of one frame at the output's rate (none where nothing is to be heard), the time of
    // its first one and its length, in seconds.
    using Take = std::function<bool(const std::uint8_t* pData, std::size_t nBytes, double dTime, double dLength)>;

    explicit CAudioDecoder(const AVStream& stream);
    ~CAudioDecoder();
    CAudioDecoder(const CAudioDecoder&) = delete;
    CAudioDecoder& operator=(const CAudioDecoder&) = delete;
    bool IsOpen() const { return m_pCodec != nullptr; }
    // The rate the stream itself names; 0 when it names none.
    int GetStreamRate() const { return m_nStreamRate; }

    // Sends the packet (null: the end) and hands on each frame's samples at nRate, or only its time
    // where nRate is 0 (then from the packet itself where it tells it); false when take stopped it.
    bool Decode(const AVPacket* pPacket, int nRate, const Take& take);

private:
    bool Resample(const AVFrame& frame, int nRate);

    const AVRational m_timeBase;
    const int m_nStreamRate;
    CodecPtr m_pCodec;
    SwrPtr m_pResampler;
    // What m_pResampler was made for.
    int m_nInFormat = -1;
    int m_nInRate = 0;
    AVChannelLayout m_inLayout{};
    int m_nOutRate = 0;
    std::vector<std::uint8_t> m_samples;
    double m_dNextTime = 0.0;
};

} // namespace platform
