#include "beats/beat_plausibility.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "beats/beat_reasons.h"
#include "beats/beat_summary.h"
#include "numeric/number_text.h"

namespace examview {

namespace {

// The neighbours a beat is held against: up to three on each side, so that one misplaced point
// among them does not move their median.
constexpr std::size_t kNeighbours = 3;
constexpr std::size_t kFewestNeighbours = 2;
// A steady RR: within 10 % of the neighbours' median, half the 20 % that marks an ectopic beat.
// Over so small a change of rate LVET follows by at most about 10 ms (LVET = 413 - 1.7 HR ms,
// Weissler, Harris & Schoenfeld, Am. J. Cardiol. 23 (1969) 577), PEP by less.
constexpr double kSteadyRrFraction = 0.10;
// A jump: LVET more than 25 % (about 75 ms), PEP more than 40 % (about 40-60 ms) from the
// neighbours' median; several times their breathing-driven change from beat to beat, a few ms
// to about 10 ms (Sherwood et al., Psychophysiology 27 (1990) 1-23), and beyond what a change
// of posture brings from one beat to the next.
constexpr double kLvetJumpFraction = 0.25;
constexpr double kPepJumpFraction = 0.40;
// The averaged beat and the beats' medians disagree beyond twice the 5 ms to which points are
// read by hand.
constexpr double kAverageAgreementMs = 10.0;

// The median of `field` over the neighbours of beat i that have it.
std::optional<double> neighbourMedian(const std::vector<Beat>& beats, std::size_t i,
                                      std::optional<double> Beat::*field) {
    std::vector<double> values;
    const std::size_t from = i >= kNeighbours ? i - kNeighbours : 0;
    const std::size_t to = std::min(beats.size() - 1, i + kNeighbours);
    for (std::size_t k = from; k <= to; ++k) {
        if (k != i && beats[k].*field)
            values.push_back(*(beats[k].*field));
    }
    if (values.size() < kFewestNeighbours)
        return std::nullopt;
    return median(std::move(values));
}

bool jumps(const std::vector<Beat>& beats, std::size_t i, std::optional<double> Beat::*field,
           double fraction) {
    const std::optional<double> value = beats[i].*field;
    const std::optional<double> around = neighbourMedian(beats, i, field);
    return value && around && std::fabs(*value - *around) > fraction * *around;
}

}  // namespace

void setAsideJumps(std::vector<Beat>& beats) {
    std::vector<std::vector<Reason>> added(beats.size());
    for (std::size_t i = 0; i < beats.size(); ++i) {
        const std::optional<double> rr = beats[i].rrMs;
        const std::optional<double> rrAround = neighbourMedian(beats, i, &Beat::rrMs);
        if (!rr || !rrAround || std::fabs(*rr - *rrAround) > kSteadyRrFraction * *rrAround)
            continue;
        if (jumps(beats, i, &Beat::pepMs, kPepJumpFraction))
            added[i].push_back({ReasonCode::kPepJump, kPepJumpFraction});
        if (jumps(beats, i, &Beat::lvetMs, kLvetJumpFraction))
            added[i].push_back({ReasonCode::kLvetJump, kLvetJumpFraction});
    }
    // Judged on the values as found, then set aside, so that one beat's verdict does not move
    // its neighbours'.
    for (std::size_t i = 0; i < beats.size(); ++i) {
        beats[i].reasons.insert(beats[i].reasons.end(), added[i].begin(), added[i].end());
        beats[i].accepted = beats[i].reasons.empty() || beats[i].overruled;
    }
}

std::vector<std::string> averageDisagreements(const AveragedBeat& average,
                                              const std::vector<Beat>& beats) {
    const struct {
        const char* name;
        std::optional<double> averaged;
        std::optional<double> Beat::*field;
    } values[] = {{"PEP", average.pepMs, &Beat::pepMs},
                  {"R to B", average.bMs, &Beat::rbMs},
                  {"LVET", average.lvetMs, &Beat::lvetMs}};
    std::vector<std::string> notes;
    for (const auto& value : values) {
        std::vector<double> accepted;
        for (const Beat& beat : beats) {
            if (beat.accepted && beat.*(value.field))
                accepted.push_back(*(beat.*(value.field)));
        }
        const std::optional<double> m = median(std::move(accepted));
        if (value.averaged && m && std::fabs(*value.averaged - *m) > kAverageAgreementMs) {
            notes.push_back(std::string(value.name) +
                            " of the averaged beat differs from the beats' median by more than " +
                            numberText(kAverageAgreementMs, 6) + " ms");
        }
    }
    return notes;
}

}  // namespace examview
