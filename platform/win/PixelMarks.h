#pragma once
// CPixelMarks: one bit for each pixel of a picture, to remember which pixels
// were set since the picture was last all black. Visiting the marks costs a
// word per 64 pixels and a step per mark, so that whoever knows the rest to be
// black can work on the marked pixels alone.
#include <QtGlobal>

#include <bit>
#include <vector>

namespace platform {

class CPixelMarks {
public:
    CPixelMarks() = default;
    // nWidth x nHeight pixels, none marked.
    CPixelMarks(int nWidth, int nHeight);

    void Mark(int x, int y) { m_vecWords[Word(x, y)] |= quint64{1} << (x % kBitsPerWord); }
    void Clear();

    // Calls visit(x) for every marked pixel of row y, from the left: each pixel once however often it
    // was marked.
    template <typename Visit>
    void ForEachInRow(int y, Visit visit) const
    {
        const quint64* pRow = m_vecWords.data() + Word(0, y);
        for (int i = 0; i < m_nWordsPerRow; ++i)
            for (quint64 bits = pRow[i]; bits != 0; bits &= bits - 1)
                visit(i * kBitsPerWord + std::countr_zero(bits));
    }

private:
    static constexpr int kBitsPerWord = 64;

    // Each row starts a word of its own: no division to find a pixel's row.
    qsizetype Word(int x, int y) const { return qsizetype{y} * m_nWordsPerRow + x / kBitsPerWord; }

    int m_nWordsPerRow = 0;
    int m_nHeight = 0;
    std::vector<quint64> m_vecWords;
};

} // namespace platform
