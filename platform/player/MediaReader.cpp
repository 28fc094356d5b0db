/*
 * Feeds FFmpeg's demuxer from a file descriptor through callbacks that get the reader back as
 * their opaque pointer. Attach has to come before avformat_open_input, and the reader must outlive
 * the format context, which keeps pointers to it. Seek only moves a position in memory, where the
 * next Read starts.
 */
#include "platform/player/MediaReader.h"

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avformat.h>
}

namespace platform {

CMediaReader::CMediaReader(int fd, std::shared_ptr<const std::atomic<bool>> pCancel)
    : m_fd(fd)
    , m_pCancel(std::move(pCancel))
{
    struct stat st {};
    if (::fstat(m_fd, &st) == 0)
        m_nSize = st.st_size;
}

CMediaReader::~CMediaReader()
{
    // FFmpeg may have replaced the buffer given in Attach, so the context's current one is freed,
    // and first, since freeing the context leaves it behind.
    if (m_pContext) {
        av_freep(&m_pContext->buffer);
        avio_context_free(&m_pContext);
    }
    ::close(m_fd);
}

bool CMediaReader::Attach(AVFormatContext& input)
{
    auto* pBuffer = static_cast<unsigned char*>(av_malloc(kPiece));
    m_pContext = pBuffer ? avio_alloc_context(pBuffer, kPiece, 0, this, &CMediaReader::Read, nullptr, &CMediaReader::Seek)
                         : nullptr;
    if (!m_pContext) {
        av_free(pBuffer);
        return false;
    }
    input.pb = m_pContext;
    // Makes avformat_close_input leave pb to the destructor.
    input.flags |= AVFMT_FLAG_CUSTOM_IO;
    input.interrupt_callback = {&CMediaReader::Interrupted, this};
    return true;
}

int CMediaReader::Read(void* pOpaque, uint8_t* pBuffer, int nBytes)
{
    auto* pReader = static_cast<CMediaReader*>(pOpaque);
    if (pReader->IsCancelled())
        return AVERROR_EXIT;
    // Counts bytes read, not the position, so seeking back wins nothing: after Found at 10 MiB
    // read, reads start until 74 MiB.
    if (pReader->m_nRead >= pReader->m_nReadLimit)
        return AVERROR_EOF;
    ssize_t nRead = -1;
    do {
        nRead = ::pread(pReader->m_fd, pBuffer, size_t(std::min(nBytes, kPiece)), pReader->m_nPos);
    } while (nRead < 0 && errno == EINTR && !pReader->IsCancelled());
    if (nRead < 0)
        return AVERROR(errno);
    // FFmpeg expects the end of the file as an error code, not as 0 bytes.
    if (nRead == 0)
        return AVERROR_EOF;
    pReader->m_nPos += nRead;
    pReader->m_nRead += nRead;
    return int(nRead);
}

int64_t CMediaReader::Seek(void* pOpaque, int64_t nOffset, int nWhence)
{
    auto* pReader = static_cast<CMediaReader*>(pOpaque);
    // AVSEEK_FORCE is a flag that may be combined with any whence.
    switch (nWhence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return pReader->m_nSize;
    case SEEK_SET:
        pReader->m_nPos = nOffset;
        break;
    case SEEK_CUR:
        pReader->m_nPos += nOffset;
        break;
    case SEEK_END:
        pReader->m_nPos = pReader->m_nSize + nOffset;
        break;
    default:
        return AVERROR(EINVAL);
    }
    return pReader->m_nPos;
}

int CMediaReader::Interrupted(void* pOpaque)
{
    return static_cast<const CMediaReader*>(pOpaque)->IsCancelled() ? 1 : 0;
}

} // namespace platform
