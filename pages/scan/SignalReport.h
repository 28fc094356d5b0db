#pragma once
// What a screen reader hears of the signal while the user steers: where the bar of the latest samples
// typically lies against the target band, told when that changes (and so when the signal enters or
// leaves the band) and in answer to the user's steps once they pause, never right after a step of a
// slider, whose own value is read out then, and never in a quick run. Typically: each end of the bar at its median over the latest samples, and a position
// counts once it has held for a while, so that a burst that shrinks the bar for a moment, or a spike
// that stretches it, does not turn the report round. Inside the band only when most of the samples
// themselves are, as a channel needs them all in a row; else where most of the others lie.
#include <QString>

#include <array>
#include <cstdint>
#include <cstddef>
#include <optional>
#include <utility>

class CSignalReport {
public:
    enum class Position { Inside, Below, Above, High, Low };

    static constexpr int kWindow = 100;                  // samples that make up where the signal lies (1 s)
    static constexpr int kSteady = 20;                   // samples a new position must hold before it counts
    static constexpr int kInsideShare = 75;              // percent of the window inside for the signal to be
    static constexpr std::int64_t kQuietAfterStep = 700; // ms after a slider step before the signal is told
    static constexpr std::int64_t kMinInterval = 1000;   // ms between two reports, but for reaching the band

    // Where a bar lies whose ends are lo and hi pixels from the centre line (lo the upper one), with
    // the outer border A and the inner border B: inside when both ends lie in the green band; below when
    // neither reaches beyond it and one falls short, above when neither falls short and one reaches into
    // the red band; shifted up or down when one end falls short and the other reaches into the red band.
    static Position Classify(int lo, int hi, int A, int B);
    static QString Text(Position position);

    // The latest sample's bar, with the chart's borders, at the time nNow (ms); the text to tell, if it
    // is time for one.
    std::optional<QString> Add(int lo, int hi, int A, int B, std::int64_t nNow);
    // The user moved a slider at the time nNow.
    void NoteStep(std::int64_t nNow);
    // Where the bar typically lies, once a position has held; Below before that.
    Position Current() const { return m_current; }

private:
    // The ends of the bar most samples show, bursts left out.
    std::pair<int, int> TypicalEnds() const;
    // The median of the first nCount ends, which it reorders.
    static int Median(std::array<int, kWindow>& ends, size_t nCount);
    Position Typical(int A, int B) const;

    std::array<int, kWindow> m_lows{};
    std::array<int, kWindow> m_highs{};
    std::array<Position, kWindow> m_positions{};
    std::array<int, 5> m_counts{}; // of each position among m_positions
    int m_nRecent = 0; // samples held, up to kWindow
    int m_nNext = 0;   // where the next one goes
    Position m_current = Position::Below;
    Position m_candidate = Position::Below; // where the median bar lies now
    int m_nCandidateRun = 0;                // samples in a row it has lain there
    std::optional<Position> m_told;
    std::optional<std::int64_t> m_nLastStep;
    std::optional<std::int64_t> m_nLastTold;
};
