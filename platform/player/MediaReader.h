#pragma once
// Reads an open clip for FFmpeg: at offsets of its own (pread), in pieces of
// at most kPiece bytes, giving up between pieces once cancelled. A read that
// hangs in the kernel (a slow share) holds only the thread that reads; whoever
// cancels never waits for it. FFmpeg's own waits ask the same flag through
// the interrupt callback. A clip whose reader finds nothing to play in
// kFruitlessRead bytes in a row (the zeros of a download that was allocated
// in full and never finished) has ended there.
#include <atomic>
#include <cstdint>
#include <memory>

struct AVFormatContext;
struct AVIOContext;

namespace platform {

class CMediaReader {
public:
    static constexpr int kPiece = 64 * 1024;
    static constexpr std::int64_t kFruitlessRead = std::int64_t(64) * 1024 * 1024;

    // Takes fd over (closed with the reader); pCancel is shared with whoever may cancel.
    CMediaReader(int fd, std::shared_ptr<const std::atomic<bool>> pCancel);
    ~CMediaReader();
    CMediaReader(const CMediaReader&) = delete;
    CMediaReader& operator=(const CMediaReader&) = delete;

    // The reader and the interrupt callback set on a new format context; false when memory ran out.
    bool Attach(AVFormatContext& input);
    bool IsCancelled() const { return m_pCancel->load(); }
    // Something to play was found (or the clip's packets are about to be read, after its headers):
    // the next kFruitlessRead bytes may be read.
    void Found() { m_nReadLimit = m_nRead + kFruitlessRead; }

private:
    static int Read(void* pOpaque, uint8_t* pBuffer, int nBytes);
    static int64_t Seek(void* pOpaque, int64_t nOffset, int nWhence);
    static int Interrupted(void* pOpaque);

    const int m_fd;
    const std::shared_ptr<const std::atomic<bool>> m_pCancel;
    std::int64_t m_nSize = 0;
    std::int64_t m_nPos = 0;
    std::int64_t m_nRead = 0;
    std::int64_t m_nReadLimit = kFruitlessRead;
    AVIOContext* m_pContext = nullptr;
};

} // namespace platform
