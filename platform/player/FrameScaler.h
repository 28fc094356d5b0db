#pragma once
// Turns a decoded video frame into the picture the video window shows: its
// planes are read where the decoder left them, in the pixel format the decoder
// gave them, and converted and scaled in one pass, with FFmpeg's scaler,
// straight into a picture of the window's size. Nothing goes through OpenGL,
// and nothing as large as the frame is allocated.
#include <QImage>

#include <memory>
#include <mutex>

struct AVFrame;
struct SwsContext;

namespace platform {

struct ScalerSetup;

class CFrameScaler {
public:
    CFrameScaler();
    ~CFrameScaler();
    CFrameScaler(const CFrameScaler&) = delete;
    CFrameScaler& operator=(const CFrameScaler&) = delete;

    // Draws the frame into picture (RGB32, at the size it already has): stretched to it, or at the
    // frame's own size, centred on black and shrunk to fit keeping its proportions where it is larger.
    // False, with the picture left undefined, when the frame holds nothing that can be drawn or memory
    // runs out. Safe on any thread; one conversion runs at a time.
    bool Scale(const AVFrame& frame, QImage& picture, bool bStretchToFit);

    // A picture that Scale draws into directly: the scaler writes whole blocks of pixels past a line's
    // end, and at some widths a few columns more, so its lines are padded. Null when it cannot be
    // allocated. IsPaddedPicture: the image is such a picture, of that size.
    static QImage NewPicture(QSize size);
    static bool IsPaddedPicture(const QImage& image, QSize size);

private:
    std::mutex m_mutex; // guards the members below
    SwsContext* m_pContext = nullptr;
    std::unique_ptr<ScalerSetup> m_pSetup; // what m_pContext was made for
};

} // namespace platform
