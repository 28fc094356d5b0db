#include "platform/player/ClipProbe.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace platform {

namespace {

// A still in a broken file may never decode; this many of its packets are tried.
constexpr int kStillPackets = 256;
constexpr int kReadBuffer = 64 * 1024;

// The file as FFmpeg reads it here: at offsets of its own, so that the file's offset stays where the
// player will begin.
struct FileReader {
    int fd;
    std::int64_t nSize;
    std::int64_t nPos = 0;
    const std::atomic<bool>* pCancel;
};

int ReadFile(void* pOpaque, uint8_t* pBuffer, int nBytes)
{
    auto* pReader = static_cast<FileReader*>(pOpaque);
    if (pReader->pCancel->load())
        return AVERROR_EXIT;
    const ssize_t nRead = ::pread(pReader->fd, pBuffer, size_t(nBytes), pReader->nPos);
    if (nRead < 0)
        return AVERROR(errno);
    if (nRead == 0)
        return AVERROR_EOF;
    pReader->nPos += nRead;
    return int(nRead);
}

int64_t SeekFile(void* pOpaque, int64_t nOffset, int nWhence)
{
    auto* pReader = static_cast<FileReader*>(pOpaque);
    switch (nWhence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return pReader->nSize;
    case SEEK_SET:
        pReader->nPos = nOffset;
        break;
    case SEEK_CUR:
        pReader->nPos += nOffset;
        break;
    case SEEK_END:
        pReader->nPos = pReader->nSize + nOffset;
        break;
    default:
        return AVERROR(EINVAL);
    }
    return pReader->nPos;
}

int Interrupted(void* pOpaque)
{
    return static_cast<const std::atomic<bool>*>(pOpaque)->load() ? 1 : 0;
}

struct ReaderDeleter {
    void operator()(AVIOContext* p) const
    {
        av_freep(&p->buffer);
        avio_context_free(&p);
    }
};
struct InputDeleter {
    void operator()(AVFormatContext* p) const { avformat_close_input(&p); }
};
struct DecoderDeleter {
    void operator()(AVCodecContext* p) const { avcodec_free_context(&p); }
};
struct FrameDeleter {
    void operator()(AVFrame* p) const { av_frame_free(&p); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using Reader = std::unique_ptr<AVIOContext, ReaderDeleter>;
using Input = std::unique_ptr<AVFormatContext, InputDeleter>;
using Decoder = std::unique_ptr<AVCodecContext, DecoderDeleter>;
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;
using Packet = std::unique_ptr<AVPacket, PacketDeleter>;

bool IsVideo(const AVStream* pStream)
{
    return pStream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
}

// What Qt's player divides by for every frame it shows.
bool HasFrameRate(const AVStream* pStream)
{
    return pStream->avg_frame_rate.num > 0;
}

// A known frame size that is too large; an unknown one (0) is left to the decoder.
bool TooLarge(const AVStream* pStream)
{
    const QSize size(pStream->codecpar->width, pStream->codecpar->height);
    return !size.isEmpty() && !CClipProbe::IsShowable(size);
}

// The decoded frame as a picture of its own size, in a format the frame relay's scaler reads.
QVideoFrame PictureOf(const AVFrame& frame)
{
    const QSize size(frame.width, frame.height);
    if (size.isEmpty() || !CClipProbe::IsShowable(size))
        return {};
    SwsContext* pContext = sws_getContext(frame.width, frame.height, AVPixelFormat(frame.format), frame.width,
                                          frame.height, AV_PIX_FMT_BGR0, SWS_POINT, nullptr, nullptr, nullptr);
    if (!pContext)
        return {};
    // The scaler writes whole blocks of pixels past a line's end: it draws into padded lines first.
    uint8_t* pPadded[4] = {};
    int nPaddedLine[4] = {};
    QVideoFrame picture;
    if (av_image_alloc(pPadded, nPaddedLine, FFALIGN(frame.width, 16) + 16, frame.height, AV_PIX_FMT_BGR0, 64) >= 0) {
        if (sws_scale(pContext, frame.data, frame.linesize, 0, frame.height, pPadded, nPaddedLine) > 0) {
            picture = QVideoFrame(QVideoFrameFormat(size, QVideoFrameFormat::Format_BGRX8888));
            if (picture.map(QVideoFrame::WriteOnly)) {
                for (int y = 0; y < frame.height; ++y)
                    std::memcpy(picture.bits(0) + qsizetype(y) * picture.bytesPerLine(0),
                                pPadded[0] + qsizetype(y) * nPaddedLine[0], size_t(frame.width) * 4);
                picture.unmap();
            } else {
                picture = QVideoFrame();
            }
        }
        av_freep(&pPadded[0]);
    }
    sws_freeContext(pContext);
    return picture;
}

// The first picture of the stream, decoded on this thread alone; invalid when none comes.
QVideoFrame FirstPicture(AVFormatContext& input, int nStream)
{
    const AVStream* pStream = input.streams[nStream];
    const AVCodec* pCodec = avcodec_find_decoder(pStream->codecpar->codec_id);
    Decoder pDecoder(pCodec ? avcodec_alloc_context3(pCodec) : nullptr);
    if (!pDecoder || avcodec_parameters_to_context(pDecoder.get(), pStream->codecpar) < 0)
        return {};
    pDecoder->thread_count = 1;
    Frame pFrame(av_frame_alloc());
    Packet pPacket(av_packet_alloc());
    if (!pFrame || !pPacket || avcodec_open2(pDecoder.get(), pCodec, nullptr) < 0)
        return {};
    const auto received = [&] { return avcodec_receive_frame(pDecoder.get(), pFrame.get()) == 0; };
    for (int nPackets = 0; nPackets < kStillPackets && av_read_frame(&input, pPacket.get()) >= 0;) {
        const bool bOurs = pPacket->stream_index == nStream;
        const bool bSent = bOurs && avcodec_send_packet(pDecoder.get(), pPacket.get()) >= 0;
        av_packet_unref(pPacket.get());
        if (bOurs)
            ++nPackets;
        if (bSent && received())
            return PictureOf(*pFrame);
    }
    // A decoder that holds frames back gives them up at the end.
    avcodec_send_packet(pDecoder.get(), nullptr);
    return received() ? PictureOf(*pFrame) : QVideoFrame();
}

} // namespace

CClipProbe::CClipProbe(int fd, const std::atomic<bool>& bCancel)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return;
    FileReader reader{fd, st.st_size, 0, &bCancel};
    auto* pBuffer = static_cast<unsigned char*>(av_malloc(kReadBuffer));
    Reader pReader(pBuffer ? avio_alloc_context(pBuffer, kReadBuffer, 0, &reader, &ReadFile, nullptr, &SeekFile)
                           : nullptr);
    if (!pReader) {
        av_free(pBuffer);
        return;
    }
    AVFormatContext* pContext = avformat_alloc_context();
    if (!pContext)
        return;
    pContext->pb = pReader.get();
    pContext->interrupt_callback = {&Interrupted, const_cast<std::atomic<bool>*>(&bCancel)};
    // On failure FFmpeg frees the context itself.
    const int nOpened = avformat_open_input(&pContext, nullptr, nullptr, nullptr);
    Input pInput(pContext);
    const auto cancelled = [&] {
        if (bCancel.load())
            m_nVerdict = Cancelled;
        return bCancel.load();
    };
    if (cancelled() || nOpened < 0)
        return;
    // The sizes that the headers give are checked before a single frame is decoded.
    for (unsigned i = 0; i < pInput->nb_streams; ++i) {
        if (IsVideo(pInput->streams[i]) && TooLarge(pInput->streams[i]))
            return;
    }
    if (avformat_find_stream_info(pInput.get(), nullptr) < 0 || cancelled())
        return;
    bool bStill = false;
    bool bStreams = false;
    for (unsigned i = 0; i < pInput->nb_streams; ++i) {
        const AVStream* pStream = pInput->streams[i];
        bStreams = bStreams || IsVideo(pStream) || pStream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO;
        if (!IsVideo(pStream))
            continue;
        if (TooLarge(pStream))
            return;
        bStill = bStill || !HasFrameRate(pStream);
    }
    if (!bStreams)
        return;
    if (!bStill) {
        m_nVerdict = Playable;
        return;
    }
    const int nStream = av_find_best_stream(pInput.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (nStream >= 0)
        m_picture = FirstPicture(*pInput, nStream);
    if (cancelled())
        m_picture = QVideoFrame();
    else if (m_picture.isValid())
        m_nVerdict = Still;
}

bool CClipProbe::IsShowable(QSize frame)
{
    return frame.width() <= kLargestSide && frame.height() <= kLargestSide
        && qint64(frame.width()) * frame.height() <= kLargestArea;
}

} // namespace platform
