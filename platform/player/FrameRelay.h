#pragma once
// Hands decoded frames from the decoder's thread to the video window. Each
// frame is scaled on the decoder's thread, straight to the window's size, into
// a picture that the window gives back when it shows the next one, so that a
// playing clip allocates nothing per frame. Each carries the number of the
// playback it came from: a frame of a clip that was switched away from, or of
// the time before a pause, never reaches the window.
#include "platform/player/FrameScaler.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <mutex>

class QVideoFrame;

namespace platform {

class CVideoWindow;

class CFrameRelay : public std::enable_shared_from_this<CFrameRelay> {
public:
    CFrameRelay(CVideoWindow* pWindow, bool bStretchToFit);

    // On the decoder's thread. A frame that cannot be drawn, or whose picture cannot be allocated,
    // is dropped.
    void Deliver(const QVideoFrame& frame);

    // On the user-interface thread: the window's new size; a new playback (a new source, a pause),
    // after which frames handed over before are dropped; and the window's end.
    void SetSize(QSize size);
    void NewPlayback();
    void Detach();

private:
    void Show(const QImage& picture, std::uint64_t nPlayback);

    std::mutex m_mutex; // guards the members below but the scaler, which guards itself
    CVideoWindow* m_pWindow;
    QSize m_size;
    std::uint64_t m_nPlayback = 0;
    QImage m_imgSpare; // a picture the window showed before, to be drawn into again
    const bool m_bStretchToFit;
    CFrameScaler m_scaler;
};

} // namespace platform
