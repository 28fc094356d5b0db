#pragma once
// Hands decoded frames from the player to the video window. Qt's player times
// its next frame from the moment the last one was handed over, so it is only
// taken here; the relay's own thread scales it, straight to the window's size,
// into a picture that the window gives back when it shows the next one, so that
// a playing clip allocates nothing per frame. A frame not yet taken when the
// next one comes is dropped. A frame reaches the window only if the player had
// begun the source now expected when it came, and if no pause or switch came
// between its hand-over and its picture: a frame of a clip that was switched
// away from, or of the time before a pause, never reaches the window.
//
// Made only by Create: the pictures on their way to the window hold the relay,
// so it lives on until the last of them has been shown or dropped.
#include "platform/player/FrameScaler.h"

#include <QImage>
#include <QVideoFrame>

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

    // On the thread that decodes (Qt's decoder thread, or the engine's for a still); returns at once.
    void Deliver(const QVideoFrame& frame);

    // On the engine's thread: the player has unloaded what it played before and begins this source.
    void PlayerBeginsSource(std::uint64_t nSource);

    // On the user-interface thread: the window's new size; a new source set, whose frames are awaited
    // (anything before is dropped); a pause, after which the frames handed over before it are dropped;
    // and the window's end: the relay's thread stops, and this waits for it.
    void SetSize(QSize size);
    void ExpectSource(std::uint64_t nSource);
    void DropFramesSoFar();
    void StopAndWait();

private:
    void Run();
    void Scale(const QVideoFrame& frame, QSize size, std::uint64_t nGeneration, QImage picture);
    void Show(const QImage& picture, std::uint64_t nGeneration);

    // Set at construction, then read on the relay's thread only.
    const bool m_bStretchToFit;
    CFrameScaler m_scaler; // guards itself

    // Guarded by m_mutex; m_pWindow and m_bStop are written on the user-interface thread only.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_bStop = false;
    CVideoWindow* m_pWindow; // null once stopped
    QSize m_size;
    std::uint64_t m_nSource = 0;      // the source now expected
    std::uint64_t m_nBegunSource = 0; // the source the player plays
    std::uint64_t m_nGeneration = 0;  // raised by every new source and pause: older frames are stale
    QVideoFrame m_frame;              // handed over and not yet taken
    std::uint64_t m_nFrameGeneration = 0;
    QImage m_imgSpare; // a picture the window showed before, to be drawn into again

    // Started by Create once the relay is whole; joined by StopAndWait.
    std::thread m_thread;
};

} // namespace platform
