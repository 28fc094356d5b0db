#pragma once
// CPixelMarks: one bit for each pixel of a picture, to tell the first visit of
// a pixel from a later one among many scattered over the picture, at the cost
// of one bit a pixel.
#include <QtGlobal>

#include <vector>

namespace platform {

class CPixelMarks {
public:
    CPixelMarks() = default;
    // nWidth x nHeight pixels, none marked.
    CPixelMarks(int nWidth, int nHeight);

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }

    // Marks the pixel; false when it was marked already.
    bool Mark(int x, int y)
    {
        quint64& word = m_vecWords[static_cast<std::size_t>(qsizetype{y} * m_nWordsPerRow + x / kBitsPerWord)];
        const quint64 bit = quint64{1} << (x % kBitsPerWord);
        const bool bNew = (word & bit) == 0;
        word |= bit;
        return bNew;
    }
    void Clear();

private:
    static constexpr int kBitsPerWord = 64;

    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nWordsPerRow = 0; // each row starts a word of its own: no division to find a pixel's row
    std::vector<quint64> m_vecWords;
};

} // namespace platform
