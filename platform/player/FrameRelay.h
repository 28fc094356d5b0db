#pragma once
// Hands decoded frames from the presenter to the video window. The presenter
// times its next frame by the clock, not by the window, so a frame is only
// taken here; the relay's own thread scales it, straight to the window's size,
// into a picture that the window gives back when it shows the next one, so that
// a playing clip allocates nothing per frame. A frame not yet taken when the
// next one comes is dropped. A frame reaches the window only if it belongs to
// the source now expected, and if no pause or switch came between its
// hand-over and its picture: a frame of a clip that was switched away from, or
// of the time before a pause, never reaches the window.
//
// Made only by Create: the pictures on their way to the window hold the relay,
// so it lives on until the last of them has been shown or dropped.
#include "platform/player/AvPointers.h"
#include "platform/player/FrameScaler.h"

#include <QImage>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

class CVideoWindow;

class CFrameRelay : public std::enable_shared_from_this<CFrameRelay> {
    struct Private {};

public:
    // Starts the relay's thread; the window must outlive StopAndWait.
    static std::shared_ptr<CFrameRelay> Create(CVideoWindow* pWindow, bool bStretchToFit);
    CFrameRelay(Private, CVideoWindow* pWindow, bool bStretchToFit);
    ~CFrameRelay();
    CFrameRelay(const CFrameRelay&) = delete;
    CFrameRelay& operator=(const CFrameRelay&) = delete;

    // On the presenter's thread: a frame of the given source, due now; returns at once.
    void Deliver(FramePtr pFrame, std::uint64_t nSource);

    // On the user-interface thread: the window's new size; a new source set, whose frames are awaited
    // (anything before is dropped); a pause, after which the frames handed over before it are dropped;
    // and the window's end: the relay's thread stops, and this waits for it.
    void SetSize(QSize size);
    void ExpectSource(std::uint64_t nSource);
    void DropFramesSoFar();
    void StopAndWait();
    // For tests: nothing is being scaled, and no frame waits that could be (one waits for a size).
    bool IsIdle() const;

private:
    void Run();
    void Scale(const AVFrame& frame, QSize size, std::uint64_t nGeneration, QImage picture);
    void Show(const QImage& picture, std::uint64_t nGeneration);

    // Set at construction, then read on the relay's thread only.
    const bool m_bStretchToFit;
    CFrameScaler m_scaler; // guards itself

    // Guarded by m_mutex; m_pWindow and m_bStop are written on the user-interface thread only.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_bScaling = false;
    bool m_bStop = false;
    CVideoWindow* m_pWindow; // null once stopped
    QSize m_size;
    std::uint64_t m_nSource = 0;     // the source now expected
    std::uint64_t m_nGeneration = 0; // raised by every new source and pause: older frames are stale
    FramePtr m_pFrame;               // handed over and not yet taken
    std::uint64_t m_nFrameGeneration = 0;
    QImage m_imgSpare; // a picture the window showed before, to be drawn into again

    // Started by Create once the relay is whole; joined by StopAndWait.
    std::thread m_thread;
};

} // namespace platform
