#pragma once
// A clip's video stream decoded: threads chosen from the frame size and the
// cores, and no frame of more pixels than a screen can show ever allocated,
// whatever the headers said. Where the decoder can give its frames at a half,
// a quarter or an eighth of their size (the older codecs: MPEG-1, MPEG-2,
// MPEG-4 part 2, MJPEG, DV, WMV 1 and 2), frames far larger than the window
// they are shown in are decoded at the smallest of these sizes that still
// covers the window, which spares most of the work for what is never seen.
// Each frame comes with its time and duration in seconds of the clip: its own
// timestamp, or where it has none (or one that runs backwards or far ahead),
// the one before plus a frame's duration.
#include "platform/player/AvPointers.h"

#include <cstdint>
#include <functional>

namespace platform {

struct DecodedFrame {
    FramePtr pFrame;
    double dTime = 0.0;
    double dDuration = 0.0;
};

class CVideoDecoder {
public:
    // The largest frame decoded: as many pixels as DCI 8K (8192 x 4320), no side longer than 8192. A
    // frame of that size takes 53 MB; a few of them are held at once.
    static constexpr int kLargestSide = 8192;
    static constexpr std::int64_t kLargestArea = std::int64_t(8192) * 4320;
    static bool IsShowable(int nWidth, int nHeight);
    // Decoder threads for frames of this size on this many cores: one for small frames, one for
    // about every 1280 x 720 pixels above that, no more than the cores or 8.
    static int ThreadsFor(int nWidth, int nHeight, unsigned nCores);
    // The decoder's reduction (0 none, n: 1/2^n of each side), at most nMost, for frames of this size
    // shown at shown.
    static int ReductionFor(int nWidth, int nHeight, int nShownWidth, int nShownHeight, int nMost);

    // nShownWidth x nShownHeight: the size its frames are shown at.
    CVideoDecoder(const AVStream& stream, int nShownWidth, int nShownHeight);
    bool IsOpen() const { return m_pCodec != nullptr; }

    // Sends the packet (null: the stream's end) and hands on each frame it yields; stops when take
    // returns false. False when take stopped it.
    bool Decode(const AVPacket* pPacket, const std::function<bool(DecodedFrame)>& take);

private:
    DecodedFrame Timed(FramePtr pFrame);

    const AVRational m_timeBase;
    double m_dFrameDuration = 0.04; // where a frame says nothing of its own
    CodecPtr m_pCodec;
    double m_dLastTime = 0.0;
    bool m_bAny = false;
};

} // namespace platform
