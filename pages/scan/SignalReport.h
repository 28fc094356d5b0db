#pragma once
// What a screen reader hears of the signal while the user steers: which slider to move and which way,
// or that the signal holds, worked out from the bar the latest samples typically show, told when that
// changes (and so when the signal enters or leaves the band) and in answer to the user's steps once they
// pause, never right after a step of a slider, whose own value is read out then, and never in a quick
// run. Typically: each end of the bar at its median over the latest samples, bursts left out, and an
// advice counts once it has held for a while, so that a burst that shrinks the bar for a moment, or a
// spike that stretches it, does not turn it round. Inside the band only when most of the samples
// themselves are, as a channel needs them all in a row.
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

class CSignalReport {
public:
    // Inside, or what is wrong with the bar: too short or too long (the gain), too high or too low on the
    // chart (the phase).
    enum class Kind { Inside, Weak, Strong, High, Low };
    // How far off it is: a slight, a plain or a far miss, for a small, a few or a large step.
    enum class Degree { Slight, Plain, Far };
    struct Advice {
        Kind kind = Kind::Weak;
        Degree degree = Degree::Far;
        bool operator==(const Advice&) const = default;
    };

    static constexpr int kWindow = 100;                  // samples that make up where the signal lies (1 s)
    static constexpr int kMinSamples = 70;               // since the last step, before anything is told
    static constexpr int kMinTypical = 50;               // samples neither burst nor spike that an advice needs
    static constexpr int kSteady = 20;                   // samples a new advice must hold before it counts
    static constexpr int kInsideShare = 75;              // percent of the window inside for the signal to be
    static constexpr std::int64_t kQuietAfterStep = 700; // ms after a slider step before the signal is told
    static constexpr std::int64_t kMinInterval = 1000;   // ms between two reports, but for reaching the band
    // Misses in percent of the chart's half-height, which is a slider's unit: far beyond half a large step
    // of the sliders (40), so that one large step leaves a plain miss at most; plain beyond a few small
    // steps; a centre off by less than a few leaves room for the ends in the green bands.
    static constexpr int kFarMiss = 24;
    static constexpr int kPlainMiss = 6;
    static constexpr int kCentreMiss = 3;

    // What a bar whose ends are lo and hi pixels from the centre line (lo the upper one, down positive)
    // asks for, on a chart of half-height H with the outer border A and the inner border B, when too few
    // samples lie in the band:
    // a length far beyond the band's or far short of it is the gain's to mend first; else the larger of
    // the length's miss (the gain's) and the centre's (the phase's). The ideal bar has its ends in the
    // middle of the green bands, where the samples' noise around it stays in them.
    static Advice Advise(int lo, int hi, int H, int A, int B);
    static QString Text(Advice advice);

    // The latest sample's bar, with the chart's half-height and borders, at the time nNow (ms); the text
    // to tell, if it is time for one.
    std::optional<QString> Add(int lo, int hi, int H, int A, int B, std::int64_t nNow);
    // The user moved a slider at the time nNow: what the signal does from now on is the answer.
    void NoteStep(std::int64_t nNow);
    // What the signal typically asks for, once an advice has held; a far too weak signal before that.
    Advice Current() const { return m_current; }

private:
    // The ends of the bar most samples show, bursts and spikes left out.
    std::pair<int, int> TypicalEnds(int H, int* pnKept) const;
    // The value below which nNumerator/nDenominator of the first nCount values lie.
    static int Quantile(std::array<int, kWindow> values, size_t nCount, size_t nNumerator, size_t nDenominator);
    // The median of the first nCount ends, which it reorders.
    static int Median(std::array<int, kWindow>& ends, size_t nCount);
    Advice Typical(int H, int A, int B) const;

    std::array<int, kWindow> m_lows{};
    std::array<int, kWindow> m_highs{};
    std::array<bool, kWindow> m_inside{};
    int m_nInside = 0; // of m_inside that are true
    int m_nRecent = 0; // samples held, up to kWindow
    int m_nNext = 0;   // where the next one goes
    Advice m_current;
    Advice m_candidate;     // what the median bar asks for now
    int m_nCandidateRun = 0; // samples in a row it has asked for it
    std::optional<Advice> m_told;
    std::optional<std::int64_t> m_nLastStep;
    std::optional<std::int64_t> m_nLastTold;
};
