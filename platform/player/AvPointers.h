/*
 * Deleters that let unique_ptr release FFmpeg objects on every path out of a scope. FFmpeg's free
 * functions take the address of a pointer and null it, so each deleter passes the address of its
 * own parameter copy.
 */
#pragma once
// Owners of FFmpeg's objects, each freed with its own function.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <memory>

namespace platform {

struct AvFrameDeleter {
    void operator()(AVFrame* p) const { av_frame_free(&p); }
};
struct AvPacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct AvCodecDeleter {
    void operator()(AVCodecContext* p) const { avcodec_free_context(&p); }
};
// Closes the opened input and frees its context as well, so no separate avformat_free_context may
// follow.
struct AvInputDeleter {
    void operator()(AVFormatContext* p) const { avformat_close_input(&p); }
};
struct SwrDeleter {
    void operator()(SwrContext* p) const { swr_free(&p); }
};

using FramePtr = std::unique_ptr<AVFrame, AvFrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, AvPacketDeleter>;
using CodecPtr = std::unique_ptr<AVCodecContext, AvCodecDeleter>;
using InputPtr = std::unique_ptr<AVFormatContext, AvInputDeleter>;
using SwrPtr = std::unique_ptr<SwrContext, SwrDeleter>;

} // namespace platform
