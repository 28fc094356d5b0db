#include "pages/scan/SignalReport.h"

#include <algorithm>
#include <cstdlib>

namespace {
bool InsideBand(int lo, int hi, int A, int B)
{
    return -A <= lo && lo <= -B && B <= hi && hi <= A;
}

// A miss of nMiss pixels on a chart of half-height H, in percent of H.
int Percent(int nMiss, int H)
{
    return std::abs(nMiss) * 100 / std::max(1, H);
}

CSignalReport::Degree DegreeOf(int nMiss, int H)
{
    if (Percent(nMiss, H) >= CSignalReport::kFarMiss)
        return CSignalReport::Degree::Far;
    return Percent(nMiss, H) >= CSignalReport::kPlainMiss ? CSignalReport::Degree::Plain : CSignalReport::Degree::Slight;
}
} // namespace

CSignalReport::Advice CSignalReport::Advise(int lo, int hi, int H, int A, int B)
{
    // Each end's miss from the middle of its green band, and the centre's from the line.
    const int nLengthMiss = ((hi - lo) - (A + B)) / 2;
    const int nCentre = (lo + hi) / 2;
    const Advice length{nLengthMiss > 0 ? Kind::Strong : Kind::Weak, DegreeOf(nLengthMiss, H)};
    const Advice centre{nCentre < 0 ? Kind::High : Kind::Low, DegreeOf(nCentre, H)};
    // Where the bar is far too long or too short, its centre says little; else the larger miss goes first.
    if (length.degree == Degree::Far || Percent(nCentre, H) < kCentreMiss)
        return length;
    return std::abs(nCentre) >= std::abs(nLengthMiss) ? centre : length;
}

QString CSignalReport::Text(Advice advice)
{
    static const std::array<QString, 3> degrees = {QStringLiteral("etwas zu"), QStringLiteral("zu"),
                                                   QStringLiteral("viel zu")};
    const QString& strDegree = degrees[static_cast<size_t>(advice.degree)];
    switch (advice.kind) {
    case Kind::Inside:
        return QStringLiteral("Signal im Zielband, Regler halten");
    case Kind::Weak:
        return QStringLiteral("Signal %1 schwach, Verstärkungsfaktor erhöhen").arg(strDegree);
    case Kind::Strong:
        return QStringLiteral("Signal %1 stark, Verstärkungsfaktor verringern").arg(strDegree);
    case Kind::High:
        return QStringLiteral("Signal %1 hoch, Phasenlage erhöhen").arg(strDegree);
    case Kind::Low:
        return QStringLiteral("Signal %1 tief, Phasenlage verringern").arg(strDegree);
    }
    return {};
}

std::optional<QString> CSignalReport::Add(int lo, int hi, int H, int A, int B, std::int64_t nNow)
{
    const auto nSlot = static_cast<size_t>(m_nNext);
    if (m_nRecent == kWindow)
        m_nInside -= m_inside[nSlot];
    m_lows[nSlot] = lo;
    m_highs[nSlot] = hi;
    m_inside[nSlot] = InsideBand(lo, hi, A, B);
    m_nInside += m_inside[nSlot];
    m_nNext = (m_nNext + 1) % kWindow;
    m_nRecent = std::min(m_nRecent + 1, kWindow);
    const Advice advice = Typical(H, A, B);
    m_nCandidateRun = advice == m_candidate ? m_nCandidateRun + 1 : 1;
    m_candidate = advice;
    if (m_nCandidateRun < kSteady || m_nRecent < kMinSamples)
        return std::nullopt;
    m_current = m_candidate;
    // A step of the user's is answered once they pause, also when the advice stays what it was.
    const bool bAnswer = m_nLastStep && m_nLastStep > m_nLastTold;
    if (m_current == m_told && !bAnswer)
        return std::nullopt;
    // Reaching the band is told as soon as the slider's value has been read: the user is to hold still.
    const bool bInside = m_current.kind == Kind::Inside;
    const bool bPaced = !bAnswer && !bInside && m_nLastTold && nNow - *m_nLastTold < kMinInterval;
    if ((m_nLastStep && nNow - *m_nLastStep < kQuietAfterStep) || bPaced)
        return std::nullopt;
    const bool bLeaving = m_told && m_told->kind == Kind::Inside && !bInside;
    m_told = m_current;
    m_nLastTold = nNow;
    return bLeaving ? QStringLiteral("Zielband verlassen, ") + Text(m_current) : Text(m_current);
}

void CSignalReport::NoteStep(std::int64_t nNow)
{
    m_nLastStep = nNow;
    // Samples from before the step would make the answer a mix of the old position and the new one.
    m_nRecent = 0;
    m_nNext = 0;
    m_nInside = 0;
    m_nCandidateRun = 0;
}

CSignalReport::Advice CSignalReport::Typical(int H, int A, int B) const
{
    if (m_nInside * 100 >= kInsideShare * m_nRecent)
        return {Kind::Inside, Degree::Slight};
    int nKept = 0;
    const auto [lo, hi] = TypicalEnds(H, &nKept);
    // While a burst or a spike takes most of the samples, the bar says nothing of the sliders: it passes.
    if (nKept < kMinTypical)
        return m_candidate;
    return Advise(lo, hi, H, A, B);
}

std::pair<int, int> CSignalReport::TypicalEnds(int H, int* pnKept) const
{
    // A burst divides the whole bar, a spike adds to both its ends: their samples are the narrow and the
    // wide ones. First the narrow ones are left out against the width that most samples reach, then
    // among the rest those wider than their typical width by half the half-height, far more than the
    // noise widens a bar.
    const auto n = static_cast<size_t>(m_nRecent);
    std::array<int, kWindow> widths{};
    for (size_t i = 0; i < n; ++i)
        widths[i] = m_highs[i] - m_lows[i];
    const int nWide = Quantile(widths, n, 4, 5);
    std::array<int, kWindow> kept{};
    size_t nKept = 0;
    for (size_t i = 0; i < n; ++i) {
        if (2 * widths[i] >= nWide)
            kept[nKept++] = widths[i];
    }
    const int nTypical = Quantile(kept, nKept, 2, 5);
    std::array<int, kWindow> lows{};
    std::array<int, kWindow> highs{};
    nKept = 0;
    for (size_t i = 0; i < n; ++i) {
        if (2 * widths[i] >= nWide && widths[i] <= nTypical + H / 2) {
            lows[nKept] = m_lows[i];
            highs[nKept] = m_highs[i];
            ++nKept;
        }
    }
    if (pnKept)
        *pnKept = static_cast<int>(nKept);
    return {Median(lows, nKept), Median(highs, nKept)};
}

int CSignalReport::Quantile(std::array<int, kWindow> values, size_t nCount, size_t nNumerator, size_t nDenominator)
{
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(nCount * nNumerator / nDenominator);
    std::nth_element(values.begin(), at, values.begin() + static_cast<std::ptrdiff_t>(nCount));
    return *at;
}

int CSignalReport::Median(std::array<int, kWindow>& ends, size_t nCount)
{
    const auto middle = ends.begin() + nCount / 2;
    std::nth_element(ends.begin(), middle, ends.begin() + nCount);
    return *middle;
}
