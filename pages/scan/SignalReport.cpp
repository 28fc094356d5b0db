#include "pages/scan/SignalReport.h"

#include <algorithm>

namespace {
// Where one end of a bar lies against the green band on its side: short of it, in it, or beyond it.
int Reach(int nEnd, int A, int B)
{
    if (nEnd < B)
        return -1;
    return nEnd > A ? 1 : 0;
}
} // namespace

CSignalReport::Position CSignalReport::Classify(int lo, int hi, int A, int B)
{
    const int nUpper = Reach(-lo, A, B);
    const int nLower = Reach(hi, A, B);
    if (nUpper == nLower)
        return nUpper == 0 ? Position::Inside : nUpper < 0 ? Position::Below : Position::Above;
    // With one end in the band, the other says how strong the bar is; the gain is to be turned.
    if (nUpper == 0 || nLower == 0)
        return nUpper + nLower > 0 ? Position::Above : Position::Below;
    // One end beyond the band, the other short of it: the bar stands off the centre line. Down is positive.
    return lo + hi > 0 ? Position::Low : Position::High;
}

QString CSignalReport::Text(Position position)
{
    switch (position) {
    case Position::Inside:
        return QStringLiteral("Signal im Zielband");
    case Position::Below:
        return QStringLiteral("Signal unter dem Zielband");
    case Position::Above:
        return QStringLiteral("Signal über dem Zielband");
    case Position::High:
        return QStringLiteral("Signal nach oben verschoben");
    case Position::Low:
        return QStringLiteral("Signal nach unten verschoben");
    }
    return {};
}

std::optional<QString> CSignalReport::Add(int lo, int hi, int A, int B, std::int64_t nNow)
{
    const auto nSlot = static_cast<size_t>(m_nNext);
    if (m_nRecent == kWindow)
        --m_counts[static_cast<size_t>(m_positions[nSlot])];
    m_lows[nSlot] = lo;
    m_highs[nSlot] = hi;
    m_positions[nSlot] = Classify(lo, hi, A, B);
    ++m_counts[static_cast<size_t>(m_positions[nSlot])];
    m_nNext = (m_nNext + 1) % kWindow;
    m_nRecent = std::min(m_nRecent + 1, kWindow);
    const Position position = Typical(A, B);
    m_nCandidateRun = position == m_candidate ? m_nCandidateRun + 1 : 1;
    m_candidate = position;
    if (m_nCandidateRun < kSteady || m_nRecent < kWindow)
        return std::nullopt;
    m_current = m_candidate;
    // A step of the user's is answered once they pause, also when the signal stays where it was.
    const bool bAnswer = m_nLastStep && m_nLastStep > m_nLastTold;
    if (m_current == m_told && !bAnswer)
        return std::nullopt;
    // Reaching the band is told as soon as the slider's value has been read: the user is to hold still.
    const bool bPaced = !bAnswer && m_current != Position::Inside && m_nLastTold && nNow - *m_nLastTold < kMinInterval;
    if ((m_nLastStep && nNow - *m_nLastStep < kQuietAfterStep) || bPaced)
        return std::nullopt;
    const bool bLeaving = m_told == Position::Inside && m_current != Position::Inside;
    m_told = m_current;
    m_nLastTold = nNow;
    return bLeaving ? QStringLiteral("Zielband verlassen, ") + Text(m_current) : Text(m_current);
}

void CSignalReport::NoteStep(std::int64_t nNow)
{
    m_nLastStep = nNow;
}

CSignalReport::Position CSignalReport::Typical(int A, int B) const
{
    const auto [lo, hi] = TypicalEnds();
    const Position median = Classify(lo, hi, A, B);
    const int nInside = m_counts[static_cast<size_t>(Position::Inside)];
    if (median != Position::Inside || nInside * 100 >= kInsideShare * m_nRecent)
        return median;
    Position outside = Position::Below;
    for (Position other : {Position::Below, Position::Above, Position::High, Position::Low}) {
        if (m_counts[static_cast<size_t>(other)] > m_counts[static_cast<size_t>(outside)])
            outside = other;
    }
    return outside;
}

std::pair<int, int> CSignalReport::TypicalEnds() const
{
    // A burst divides the whole bar, so its samples are the narrow ones: left out against the width that
    // most samples reach.
    const auto n = static_cast<size_t>(m_nRecent);
    std::array<int, kWindow> widths{};
    for (size_t i = 0; i < n; ++i)
        widths[i] = m_highs[i] - m_lows[i];
    std::array<int, kWindow> sorted = widths;
    const auto reference = sorted.begin() + n * 4 / 5;
    std::nth_element(sorted.begin(), reference, sorted.begin() + n);
    std::array<int, kWindow> lows{};
    std::array<int, kWindow> highs{};
    size_t nKept = 0;
    for (size_t i = 0; i < n; ++i) {
        if (2 * widths[i] >= *reference) {
            lows[nKept] = m_lows[i];
            highs[nKept] = m_highs[i];
            ++nKept;
        }
    }
    return {Median(lows, nKept), Median(highs, nKept)};
}

int CSignalReport::Median(std::array<int, kWindow>& ends, size_t nCount)
{
    const auto middle = ends.begin() + nCount / 2;
    std::nth_element(ends.begin(), middle, ends.begin() + nCount);
    return *middle;
}
