/*
 * Mounts a one-file FUSE system on a temporary folder and serves it from a single thread. The
 * constructor reads the whole source file, mounts, and starts that thread last. Run then polls the
 * FUSE session and an eventfd; requests go to the static calls, which reach the object through the
 * session's user data. OnRead answers at once or queues the read, and AnswerWaitingReads settles
 * the queue after every round. The test's thread touches only atomics and the eventfd, so the
 * queue needs no lock.
 */
#include "tests/support/SlowShare.h"

#define FUSE_USE_VERSION 35
#include <fuse_lowlevel.h>

#include <QFile>
#include <QFileInfo>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace {

// Any number but FUSE_ROOT_ID, which is 1, would do for the single file.
constexpr fuse_ino_t kFileNode = 2;
// What a read beyond the fast bytes gets at most: a share that trickles.
constexpr qint64 kPiece = 4096;
constexpr double kCacheSeconds = 1.0;

SlowShare* ShareOf(fuse_req_t pRequest)
{
    return static_cast<SlowShare*>(fuse_req_userdata(pRequest));
}

struct stat Attributes(fuse_ino_t nNode, qint64 nSize)
{
    struct stat attributes {};
    attributes.st_ino = nNode;
    if (nNode == FUSE_ROOT_ID) {
        attributes.st_mode = S_IFDIR | 0755;
        attributes.st_nlink = 2;
    } else {
        attributes.st_mode = S_IFREG | 0444;
        attributes.st_nlink = 1;
        attributes.st_size = nSize;
    }
    return attributes;
}

} // namespace

// Each failure sets m_strError and returns before the thread starts, so the destructor must cope
// with every half-built state. m_strFile is built from m_dir, which has to stay declared before
// it.
SlowShare::SlowShare(const QString& strSource, qint64 nFastBytes, std::chrono::milliseconds giveUp)
    : m_strFile(m_dir.filePath(QFileInfo(strSource).fileName()))
    , m_nFastBytes(nFastBytes)
    , m_giveUp(giveUp)
{
    QFile source(strSource);
    if (!source.open(QIODevice::ReadOnly)) {
        m_strError = QStringLiteral("cannot read ") + strSource;
        return;
    }
    m_content = source.readAll();
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        m_strError = QStringLiteral("no /dev/fuse to mount a file system with");
        return;
    }
    static const fuse_lowlevel_ops ops = [] {
        fuse_lowlevel_ops calls {};
        calls.lookup = &SlowShare::OnLookup;
        calls.getattr = &SlowShare::OnGetAttr;
        calls.open = &SlowShare::OnOpen;
        calls.read = &SlowShare::OnRead;
        calls.release = &SlowShare::OnRelease;
        return calls;
    }();
    char szProgram[] = "slowshare";
    char* argv[] = {szProgram, nullptr};
    fuse_args args = FUSE_ARGS_INIT(1, argv);
    m_pSession = fuse_session_new(&args, &ops, sizeof ops, this);
    fuse_opt_free_args(&args);
    if (!m_pSession || fuse_session_mount(m_pSession, QFile::encodeName(m_dir.path()).constData()) != 0) {
        m_strError = QStringLiteral("FUSE cannot mount a file system here");
        return;
    }
    // Made before the thread, which copies the descriptor into its poll set once. Non-blocking, so
    // that the read which empties it can never hang the loop.
    m_fdWake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_thread = std::thread(&SlowShare::Run, this);
}

SlowShare::~SlowShare()
{
    if (m_thread.joinable()) {
        // Both flags are set before the wake, so the woken thread finds them. The join comes
        // before the session and the descriptor go, because Run uses both until it returns.
        m_bReleased = true;
        m_bStopping = true;
        Wake();
        m_thread.join();
    }
    if (m_pSession) {
        // Also aborts what the kernel still holds for a reader that has not closed the file.
        fuse_session_unmount(m_pSession);
        fuse_session_destroy(m_pSession);
    }
    if (m_fdWake >= 0)
        ::close(m_fdWake);
}

void SlowShare::Release()
{
    // Flag first, then wake: the other way round the thread could look, find nothing released and
    // sleep on until the bound.
    m_bReleased = true;
    Wake();
}

bool SlowShare::IsMounted(const QString& strFolder)
{
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    if (!mounts.open(QIODevice::ReadOnly))
        return false;
    const QByteArray folder = QFile::encodeName(strFolder);
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        // The second field of a line is the mount point; value(1) gives an empty array for the
        // empty piece after the last line feed.
        if (line.split(' ').value(1) == folder)
            return true;
    }
    return false;
}

void SlowShare::Wake()
{
    const uint64_t nOne = 1;
    [[maybe_unused]] const ssize_t nWritten = ::write(m_fdWake, &nOne, sizeof nOne);
}

// One request at a time on this thread, so that the waiting reads need no lock; a waiting read is
// answered later, from here, while the others are served.
void SlowShare::Run()
{
    // libfuse allocates the buffer's memory on the first receive and reuses it; Run owns it and
    // frees it at the end.
    fuse_buf buffer {};
    pollfd fds[] = {{fuse_session_fd(m_pSession), POLLIN, 0}, {m_fdWake, POLLIN, 0}};
    while (!m_bStopping && !fuse_session_exited(m_pSession)) {
        if (::poll(fds, 2, PollTimeout()) < 0 && errno != EINTR)
            break;
        if (fds[1].revents & POLLIN) {
            // Reading sets the eventfd's counter back to zero; left alone, it would make every
            // later poll return at once.
            uint64_t nCount = 0;
            [[maybe_unused]] const ssize_t nRead = ::read(m_fdWake, &nCount, sizeof nCount);
        }
        if (fds[0].revents & (POLLERR | POLLHUP))
            break;
        if (fds[0].revents & POLLIN) {
            const int nReceived = fuse_session_receive_buf(m_pSession, &buffer);
            if (nReceived <= 0 && nReceived != -EINTR)
                break;
            if (nReceived > 0)
                fuse_session_process_buf(m_pSession, &buffer);
        }
        // Runs after a timeout too, when neither descriptor is ready: that is how the bound takes
        // effect.
        AnswerWaitingReads();
    }
    // However the loop ended, the reads still queued get an answer before the thread goes.
    m_bReleased = true;
    AnswerWaitingReads();
    std::free(buffer.mem);
}

// Until the oldest waiting read is given up on; for ever when none waits.
int SlowShare::PollTimeout() const
{
    if (m_waiting.empty())
        return -1;
    // Reads are appended as they come, so the front is the oldest. Rounding up keeps 0.4 ms left
    // from becoming a timeout of 0 and a busy loop; the lower clamp keeps an overdue read from
    // giving a negative timeout, which poll takes as endless.
    const auto left = m_waiting.front().since + m_giveUp - std::chrono::steady_clock::now();
    return int(std::clamp<long long>(std::chrono::ceil<std::chrono::milliseconds>(left).count(), 0,
                                     std::numeric_limits<int>::max()));
}

// The share gives up on hanging at the bound: from then on it answers as if released.
void SlowShare::AnswerWaitingReads()
{
    if (!m_waiting.empty() && std::chrono::steady_clock::now() - m_waiting.front().since >= m_giveUp)
        m_bReleased = true;
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        // An interrupt wins over a release. A reply frees the request, so the entry leaves the
        // list in the same pass and is never answered twice.
        if (it->bInterrupted)
            fuse_reply_err(it->pRequest, EINTR);
        else if (m_bReleased)
            Answer(it->pRequest, it->nSize, it->nOffset);
        else {
            ++it;
            continue;
        }
        it = m_waiting.erase(it);
        --m_nWaiting;
    }
}

// The fast bytes as far as the read reaches into them; beyond them one piece.
void SlowShare::Answer(fuse_req_t pRequest, size_t nSize, qint64 nOffset) const
{
    // With 10000 fast bytes in a longer file, 8192 bytes asked at 4096 stop at 10000 and give
    // 5904; asked at 10000 they give one piece, 4096.
    const qint64 nLimit = nOffset < m_nFastBytes ? m_nFastBytes : nOffset + kPiece;
    const qint64 nEnd = std::min({nOffset + qint64(nSize), nLimit, qint64(m_content.size())});
    // A read past the end of the file gets zero bytes, which its reader takes as the end.
    const qint64 nStart = std::min(nOffset, nEnd);
    fuse_reply_buf(pRequest, m_content.constData() + nStart, size_t(nEnd - nStart));
}

void SlowShare::OnLookup(fuse_req_t pRequest, fuse_ino_t nParent, const char* pszName)
{
    const SlowShare* pShare = ShareOf(pRequest);
    if (nParent != FUSE_ROOT_ID || QFile::decodeName(pszName) != QFileInfo(pShare->m_strFile).fileName()) {
        fuse_reply_err(pRequest, ENOENT);
        return;
    }
    fuse_entry_param entry {};
    entry.ino = kFileNode;
    entry.attr = Attributes(kFileNode, pShare->m_content.size());
    entry.attr_timeout = kCacheSeconds;
    entry.entry_timeout = kCacheSeconds;
    fuse_reply_entry(pRequest, &entry);
}

void SlowShare::OnGetAttr(fuse_req_t pRequest, fuse_ino_t nNode, fuse_file_info*)
{
    if (nNode != FUSE_ROOT_ID && nNode != kFileNode) {
        fuse_reply_err(pRequest, ENOENT);
        return;
    }
    const struct stat attributes = Attributes(nNode, ShareOf(pRequest)->m_content.size());
    fuse_reply_attr(pRequest, &attributes, kCacheSeconds);
}

void SlowShare::OnOpen(fuse_req_t pRequest, fuse_ino_t nNode, fuse_file_info* pFile)
{
    if (nNode != kFileNode) {
        fuse_reply_err(pRequest, EISDIR);
        return;
    }
    // Past the page cache: each read of the reader's comes here as it is.
    pFile->direct_io = 1;
    SlowShare* pShare = ShareOf(pRequest);
    // Counted before the reply, since the reader may run on, and the test look at the count, as
    // soon as the reply is out.
    ++pShare->m_nOpen;
    // An open that was interrupted meanwhile is never released.
    if (fuse_reply_open(pRequest, pFile) == -ENOENT)
        --pShare->m_nOpen;
}

void SlowShare::OnRead(fuse_req_t pRequest, fuse_ino_t, size_t nSize, off_t nOffset, fuse_file_info*)
{
    SlowShare* pShare = ShareOf(pRequest);
    // Where the read starts decides: one that begins in the fast bytes is cut short at their end
    // and neither waits nor counts as beyond.
    if (nOffset < pShare->m_nFastBytes) {
        pShare->Answer(pRequest, nSize, nOffset);
        return;
    }
    ++pShare->m_nReadsBeyond;
    if (pShare->m_bReleased) {
        pShare->Answer(pRequest, nSize, nOffset);
        return;
    }
    // Queued before the interrupt function is set, because that may call OnInterrupt on the spot,
    // which looks for the request in this list.
    pShare->m_waiting.push_back({pRequest, nSize, nOffset, std::chrono::steady_clock::now(), false});
    ++pShare->m_nWaiting;
    // Called at once where the interrupt came first; the answer is left to AnswerWaitingReads.
    fuse_req_interrupt_func(pRequest, &SlowShare::OnInterrupt, pShare);
}

void SlowShare::OnRelease(fuse_req_t pRequest, fuse_ino_t, fuse_file_info*)
{
    --ShareOf(pRequest)->m_nOpen;
    // Error 0 is FUSE's plain success reply.
    fuse_reply_err(pRequest, 0);
}

void SlowShare::OnInterrupt(fuse_req_t pRequest, void* pShare)
{
    // Only marks the read; replying here would free a request that libfuse is still handling. A
    // request no longer in the list matches nothing.
    for (Read& read : static_cast<SlowShare*>(pShare)->m_waiting) {
        if (read.pRequest == pRequest)
            read.bInterrupted = true;
    }
}
