#pragma once
// A network share that hangs, for the player's tests: a FUSE file system on a thread of its own
// that serves a copy of one file. The file's first bytes come at once; a read beyond them waits
// until the test releases the share or the reader is interrupted (a signal to the reading thread,
// which the kernel passes on). At the latest after a bound the share answers as if released, so
// that a reader that never gives up fails its test instead of hanging it. Beyond the first bytes
// it answers one piece at a time, and the kernel reads past its cache, so that each read of the
// reader's is one read here.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <list>
#include <thread>

#include <sys/types.h>

struct fuse_session;
struct fuse_req;
struct fuse_file_info;

class SlowShare {
public:
    // Serves a copy of strSource under its own name; nFastBytes of it come at once.
    SlowShare(const QString& strSource, qint64 nFastBytes, std::chrono::milliseconds giveUp);
    // Answers every read, then unmounts.
    ~SlowShare();
    SlowShare(const SlowShare&) = delete;
    SlowShare& operator=(const SlowShare&) = delete;

    // Why the share is not there (no /dev/fuse, no right to mount); empty once it is mounted.
    const QString& Error() const { return m_strError; }
    QString MountPoint() const { return m_dir.path(); }
    QString FilePath() const { return m_strFile; }

    int WaitingReads() const { return m_nWaiting; }
    // Every read that asked for bytes beyond the fast ones, waiting or answered.
    int ReadsBeyondTheFastBytes() const { return m_nReadsBeyond; }
    // Opens of the file that its reader has not yet closed.
    int OpenFiles() const { return m_nOpen; }

    // Every waiting read is answered, and every later one at once.
    void Release();

    // Whether a file system is mounted at strFolder, as this process sees it.
    static bool IsMounted(const QString& strFolder);

private:
    struct Read {
        fuse_req* pRequest;
        size_t nSize;
        qint64 nOffset;
        std::chrono::steady_clock::time_point since;
        bool bInterrupted;
    };

    void Run();
    void Wake();
    int PollTimeout() const;
    void AnswerWaitingReads();
    void Answer(fuse_req* pRequest, size_t nSize, qint64 nOffset) const;

    // The file system's calls, on its thread.
    static void OnLookup(fuse_req* pRequest, std::uint64_t nParent, const char* pszName);
    static void OnGetAttr(fuse_req* pRequest, std::uint64_t nNode, fuse_file_info* pFile);
    static void OnOpen(fuse_req* pRequest, std::uint64_t nNode, fuse_file_info* pFile);
    static void OnRead(fuse_req* pRequest, std::uint64_t nNode, size_t nSize, off_t nOffset, fuse_file_info* pFile);
    static void OnRelease(fuse_req* pRequest, std::uint64_t nNode, fuse_file_info* pFile);
    static void OnInterrupt(fuse_req* pRequest, void* pShare);

    QTemporaryDir m_dir; // the mount point
    QString m_strFile;
    QByteArray m_content;
    qint64 m_nFastBytes;
    std::chrono::milliseconds m_giveUp;
    QString m_strError;

    fuse_session* m_pSession = nullptr;
    int m_fdWake = -1; // wakes the file system's thread
    std::thread m_thread;
    std::list<Read> m_waiting; // the file system's thread's only

    std::atomic<bool> m_bReleased = false;
    std::atomic<bool> m_bStopping = false;
    std::atomic<int> m_nWaiting = 0;
    std::atomic<int> m_nReadsBeyond = 0;
    std::atomic<int> m_nOpen = 0;
};
