#pragma once
// Hands decoded frames from the player to the video window. Qt's player times
// its next frame from the moment the last one was handed over, so it is only
// taken here; the relay's own thread scales it, straight to the window's size,
// into a picture that the window gives back when it shows the next one, so that
// a playing clip allocates nothing per frame. A frame not yet taken when the
// next one comes is dropped. A frame reaches the window only if the player had
// begun the source now set when it came, and if no pause or switch came between
// its hand-over and its picture: a frame of a clip that was switched away from,
// or of the time before a pause, never reaches the window.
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
public:
    CFrameRelay(CVideoWindow* pWindow, bool bStretchToFit);
    ~CFrameRelay();
    CFrameRelay(const CFrameRelay&) = delete;
    CFrameRelay& operator=(const CFrameRelay&) = delete;

    // On the player's thread; returns at once.
    void Deliver(const QVideoFrame& frame);

    // On the player's thread: the player has unloaded what it played before and begins this source.
    void SourceBegins(std::uint64_t nSource);

    // On the user-interface thread: the window's new size; a new source set, whose frames are awaited
    // (anything before is dropped); a pause, after which frames handed over before are dropped; and
    // the window's end, which also ends the relay's thread.
    void SetSize(QSize size);
    void NewSource(std::uint64_t nSource);
    void NewPlayback();
    void Detach();

private:
    void Run();
    void Scale(const QVideoFrame& frame, QSize size, std::uint64_t nPlayback, QImage picture);
    void Show(const QImage& picture, std::uint64_t nPlayback);

    std::mutex m_mutex; // guards the members below but the scaler, which guards itself
    std::condition_variable m_wake;
    CVideoWindow* m_pWindow;
    QSize m_size;
    std::uint64_t m_nSource = 0;      // the source now set
    std::uint64_t m_nBegunSource = 0; // the source the player plays
    std::uint64_t m_nPlayback = 0;    // raised by every new source and pause
    QVideoFrame m_frame; // the frame handed over and not yet taken
    std::uint64_t m_nFramePlayback = 0;
    QImage m_imgSpare; // a picture the window showed before, to be drawn into again
    const bool m_bStretchToFit;
    CFrameScaler m_scaler;
    std::thread m_thread;
};

} // namespace platform
