#include "platform/win/PixelMarks.h"

#include <algorithm>

namespace platform {

CPixelMarks::CPixelMarks(int nWidth, int nHeight)
    : m_nWidth(nWidth)
    , m_nHeight(nHeight)
    , m_nWordsPerRow((nWidth + kBitsPerWord - 1) / kBitsPerWord)
    , m_vecWords(static_cast<std::size_t>(m_nWordsPerRow) * static_cast<std::size_t>(nHeight))
{
}

void CPixelMarks::Clear()
{
    std::fill(m_vecWords.begin(), m_vecWords.end(), 0);
}

} // namespace platform
