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
    // One end reaches further than the other: the bar stands off the centre line. Down is positive.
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

std::optional<QString> CSignalReport::Add(Position position, std::int64_t nNow)
{
    Position& slot = m_recent[static_cast<size_t>(m_nNext)];
    if (m_nRecent == kWindow)
        --m_counts[static_cast<size_t>(slot)];
    slot = position;
    ++m_counts[static_cast<size_t>(position)];
    m_nNext = (m_nNext + 1) % kWindow;
    m_nRecent = std::min(m_nRecent + 1, kWindow);
    m_current = Majority();
    if (m_nRecent < kWindow || m_current == m_told)
        return std::nullopt;
    if ((m_nLastStep && nNow - *m_nLastStep < kQuietAfterStep) || (m_nLastTold && nNow - *m_nLastTold < kMinInterval))
        return std::nullopt;
    const bool bLeaving = m_told == Position::Inside;
    m_told = m_current;
    m_nLastTold = nNow;
    return bLeaving ? QStringLiteral("Zielband verlassen, ") + Text(m_current) : Text(m_current);
}

void CSignalReport::NoteStep(std::int64_t nNow)
{
    m_nLastStep = nNow;
}

CSignalReport::Position CSignalReport::Majority() const
{
    // A tie keeps the position told before, so that the report does not flicker at a border.
    const auto best = std::max_element(m_counts.begin(), m_counts.end());
    if (m_told && m_counts[static_cast<size_t>(*m_told)] == *best)
        return *m_told;
    return static_cast<Position>(best - m_counts.begin());
}
