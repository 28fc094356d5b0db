#pragma once
// Reads an opened clip's streams with FFmpeg before Qt's player sees it, and
// says whether the player may have it. Qt 6.4's FFmpeg backend divides by the
// video stream's average frame rate for every frame it shows; FFmpeg leaves
// that rate at 0/0 where it cannot measure it (a clip of one or two frames in
// an MPEG program stream, a short or oddly timed ASF file, a sequence header
// with a forbidden frame rate code), and the division by zero ends the
// process. Such a clip is a still: its first picture is decoded here and
// shown, and the clip then ends. Frames larger than a screen can show are
// refused, since the player's decoder, with a thread of its own for every
// core, holds several of them at once.
#include <QSize>
#include <QVideoFrame>

#include <atomic>

namespace platform {

class CClipProbe {
public:
    enum Verdict {
        Playable,  // Qt's player may have it
        Still,     // its first picture, then its end
        Unplayable, // nothing to show: no stream, a broken file, frames too large, a still that cannot be decoded
        Cancelled, // bCancel came while it was read
    };

    // The largest frame handed on: as many pixels as 4096 x 4096 (5K screens and square 4K clips),
    // no side longer than 8192. At that size the player's decoder needs about half a GiB; an 8K clip
    // takes it to 1.7 GiB, 16000 x 16000 past 3 GiB.
    static constexpr int kLargestSide = 8192;
    static constexpr qint64 kLargestArea = qint64(4096) * 4096;

    // Reads the file open at fd from its start, without moving the file's offset, so that the player
    // reads it afresh. Returns early with Cancelled once bCancel is set. Blocks while it reads: never
    // on the user-interface thread.
    CClipProbe(int fd, const std::atomic<bool>& bCancel);

    Verdict GetVerdict() const { return m_nVerdict; }
    // A still's first picture, at its own size; invalid for any other verdict.
    const QVideoFrame& GetPicture() const { return m_picture; }

    static bool IsShowable(QSize frame);

private:
    Verdict m_nVerdict = Unplayable;
    QVideoFrame m_picture;
};

} // namespace platform
