#include "corrections/apply_corrections.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <type_traits>
#include <utility>

#include "beats/average_intervals.h"
#include "beats/beat_plausibility.h"
#include "exam/exam_record.h"
#include "exam/joined_text.h"
#include "numeric/number_text.h"

namespace examview {

namespace {

std::string hertz(double rateHz) {
    return numberText(rateHz) + " Hz";
}

// "b 1262, x 1530, set aside": what a correction holds, for a warning that it is not applied.
template <typename Points>
std::string listed(const Points& points) {
    std::vector<std::string> parts;
    if constexpr (std::is_same_v<Points, BeatCorrection>) {
        if (points.movedR)
            parts.push_back(pointKey(BeatPoint::R) + std::string(" moved to ") +
                            std::to_string(*points.movedR));
    }
    for (const BeatPoint which : kPlacedPoints) {
        if (const std::optional<int>& sample = pointOf(points, which))
            parts.push_back(pointKey(which) + std::string(" ") + std::to_string(*sample));
    }
    if constexpr (std::is_same_v<Points, BeatCorrection>) {
        for (const auto& [set, what] : {std::pair{points.setAside, "set aside"},
                                        {points.accepted, "accepted"},
                                        {points.removed, "removed"}}) {
            if (set)
                parts.push_back(what);
        }
    }
    return joinedText(parts, ", ");
}

// The first two points of the beat, in the order Q < R < B < C < X, that a correction puts out of
// that order ("q 990 after r 975"), or "": two points as found are the analysis's own.
std::string contradiction(const BeatPoints& points) {
    for (auto early = std::begin(kBeatPoints); early != std::end(kBeatPoints); ++early) {
        for (auto late = early + 1; late != std::end(kBeatPoints); ++late) {
            const std::optional<int>& earlySample = pointOf(points, *early);
            const std::optional<int>& lateSample = pointOf(points, *late);
            if (earlySample && lateSample && *earlySample >= *lateSample &&
                (isCorrected(points.corrected, *early) || isCorrected(points.corrected, *late)))
                return std::string(pointKey(*early)) + " " + std::to_string(*earlySample) +
                       (*earlySample == *lateSample ? " on " : " after ") + pointKey(*late) + " " +
                       std::to_string(*lateSample);
        }
    }
    return {};
}

void applyTo(BeatPoints& points, const BeatCorrection& correction,
             std::vector<std::string>& warnings) {
    if (correction.added)
        points.corrected.push_back("added");
    else if (correction.movedR)
        points.corrected.push_back(pointKey(BeatPoint::R));
    for (const BeatPoint which : kPlacedPoints) {
        const std::optional<int>& sample = pointOf(correction, which);
        if (!sample)
            continue;
        if (*sample < 1 || *sample > kSamplesPerChannel) {
            warnings.push_back("the beat at R " + std::to_string(correction.r) + ": corrected " +
                               pointKey(which) + " " + std::to_string(*sample) +
                               " lies outside the record (1.." +
                               std::to_string(kSamplesPerChannel) + "): not applied");
            continue;
        }
        pointOf(points, which) = *sample;
        points.corrected.push_back(pointKey(which));
    }
    points.setAside = correction.setAside;
    points.acceptedByUser = correction.accepted;
    if (correction.accepted)
        points.corrected.push_back("accepted");
    if (const std::string against = contradiction(points); !against.empty()) {
        points.contradicted = true;
        warnings.push_back("the beat at R " + std::to_string(correction.r) +
                           ": the corrections contradict the order of its points (" + against +
                           "): it is set aside");
    }
}

}  // namespace

namespace {

// The correction of each found beat (or null), and the corrections of beats the user added.
struct Matched {
    std::vector<const BeatCorrection*> ofFound;
    std::vector<const BeatCorrection*> added;
};

Matched matched(const std::vector<BeatPoints>& found, const Corrections& corrections, double rateHz,
                std::vector<std::string>& warnings) {
    Matched result{std::vector<const BeatCorrection*>(found.size(), nullptr), {}};
    const double reach = kAcceptedReachMs * rateHz / 1000.0;
    for (const BeatCorrection& correction : corrections.beats) {
        if (correction.empty())
            continue;  // it holds only what another version wrote
        const auto exact = std::find_if(found.begin(), found.end(),
                                        [&](const BeatPoints& p) { return p.r == correction.r; });
        if (exact != found.end()) {
            result.ofFound[static_cast<std::size_t>(exact - found.begin())] = &correction;
            continue;
        }
        if (correction.added) {
            result.added.push_back(&correction);
            continue;
        }
        // An acceptance alone follows its beat when R moved a little (another rule, another
        // rate); points are samples, and go nowhere but the beat they were set on.
        std::optional<std::size_t> near;
        for (std::size_t i = 0; i < found.size(); ++i) {
            const double off = std::abs(*found[i].r - correction.r);
            if (off <= reach && !result.ofFound[i] &&
                (!near || off < std::abs(*found[*near].r - correction.r)))
                near = i;
        }
        const bool acceptanceAlone = listed(correction) == "accepted";
        if (near && acceptanceAlone) {
            result.ofFound[*near] = &correction;
            continue;
        }
        warnings.push_back("no beat is found at R " + std::to_string(correction.r) +
                           " any more: its corrections (" + listed(correction) +
                           ") are not applied");
    }
    return result;
}

}  // namespace

CorrectedPoints applyCorrections(const std::vector<BeatPoints>& found,
                                 const Corrections& corrections, double rateHz,
                                 const std::string& bRule, const RefindPoints& refind) {
    CorrectedPoints result{found, {}, {}, found};
    for (const BeatPoints& beat : found)
        result.keys.push_back(*beat.r);
    if (corrections.empty())
        return result;
    if (corrections.rateHz != rateHz)
        result.warnings.push_back("the corrections were made at " + hertz(corrections.rateHz) +
                                  ", the analysis runs at " + hertz(rateHz) +
                                  ": their points are applied to the same samples");
    if (corrections.bRule != bRule)
        result.warnings.push_back("the corrections were made for the B rule \"" +
                                  corrections.bRule + "\", the analysis uses \"" + bRule +
                                  "\": they are applied as they stand");
    const Matched match = matched(found, corrections, rateHz, result.warnings);

    // The beats as the user has them: removed ones out, added ones in, R where the user put it.
    struct Placed {
        int r;
        int key;
        const BeatCorrection* correction;
        std::optional<std::size_t> foundIndex;
    };
    std::vector<Placed> placed;
    bool restructured = false;
    for (std::size_t i = 0; i < found.size(); ++i) {
        const BeatCorrection* correction = match.ofFound[i];
        if (correction && correction->removed) {
            restructured = true;
            continue;
        }
        const int r = correction && correction->movedR ? *correction->movedR : *found[i].r;
        restructured = restructured || r != *found[i].r;
        placed.push_back({r, *found[i].r, correction, i});
    }
    for (const BeatCorrection* correction : match.added) {
        placed.push_back({correction->r, correction->r, correction, std::nullopt});
        restructured = true;
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.r < b.r; });
    // Two beats on one R are one: the later in the file's order of R goes.
    for (std::size_t i = 1; i < placed.size(); ++i) {
        if (placed[i].r != placed[i - 1].r)
            continue;
        result.warnings.push_back(
            "the beat at R " + std::to_string(placed[i].key) + ": its R lands on another beat's (" +
            std::to_string(placed[i].r) + "): its corrections are not applied");
        placed.erase(placed.begin() + static_cast<std::ptrdiff_t>(i));
        --i;
    }
    if (restructured) {
        std::vector<int> rs;
        for (const Placed& beat : placed)
            rs.push_back(beat.r);
        if (refind) {
            result.asFound = refind(rs);
        } else {
            result.asFound.clear();
            for (const Placed& beat : placed) {
                BeatPoints points = beat.foundIndex ? found[*beat.foundIndex] : BeatPoints{};
                points.r = beat.r;
                result.asFound.push_back(points);
            }
        }
    }
    result.points = result.asFound;
    result.keys.clear();
    for (std::size_t i = 0; i < placed.size(); ++i) {
        result.keys.push_back(placed[i].key);
        if (placed[i].correction)
            applyTo(result.points[i], *placed[i].correction, result.warnings);
    }
    return result;
}

// The average's PEP runs from its Q to B, its LVET from B to X, as the averaged beat gives them.
std::vector<std::string> correctAverage(AveragedBeat& average,
                                        const AverageCorrection& correction) {
    if (correction.empty())
        return {};
    if (average.beatsUsed == 0 || average.icg.empty())
        return {"the averaged beat holds no beat: its corrections (" + listed(correction) +
                ") are not applied"};
    const int before = static_cast<int>(std::lround(-average.firstSampleMs / average.sampleMs));
    const int after = static_cast<int>(average.icg.size()) - 1 - before;
    const auto sampleOf = [&](const std::optional<double>& ms) {
        return ms ? std::optional<int>(static_cast<int>(std::lround(*ms / average.sampleMs)))
                  : std::nullopt;
    };
    std::vector<std::string> warnings;
    AveragedBeat corrected = average;
    for (const BeatPoint which : kPlacedPoints) {
        const std::optional<int>& sample = pointOf(correction, which);
        if (!sample)
            continue;
        if (*sample < -before || *sample > after) {
            warnings.push_back(
                std::string("the averaged beat: corrected ") + pointKey(which) + " " +
                std::to_string(*sample) + " samples after R lies outside the average (" +
                std::to_string(-before) + ".." + std::to_string(after) + "): not applied");
            continue;
        }
        pointMsOf(corrected, which) = *sample * average.sampleMs;
        if (which == BeatPoint::C)
            corrected.dzdtMax = average.icg[static_cast<std::size_t>(before + *sample)];
        corrected.corrected.push_back(pointKey(which));
    }
    // In samples after R, R at 0.
    BeatPoints points;
    for (const BeatPoint which : kBeatPoints)
        pointOf(points, which) = sampleOf(pointMsOf(std::as_const(corrected), which));
    points.corrected = corrected.corrected;
    if (const std::string against = contradiction(points); !against.empty()) {
        warnings.push_back(
            "the averaged beat: the corrections contradict the order of its "
            "points (" +
            against + " samples after R): not applied");
        return warnings;
    }
    average = std::move(corrected);
    setAverageIntervals(average, points.q, points.b, points.x);
    return warnings;
}

CorrectedAnalysis evaluateCorrected(const ExamRecord& record, double rateHz,
                                    const std::vector<BeatPoints>& found,
                                    const Corrections& corrections, const Calibration& calibration,
                                    const BeatOptions& options) {
    CorrectedPoints points = applyCorrections(
        found, corrections, rateHz, nameOf(options.bRule), [&](const std::vector<int>& rs) {
            return refindBeatPoints(record, rateHz, found, rs, options);
        });
    CorrectedAnalysis result{
        evaluateBeats(record, rateHz, points.points,
                      withSaved(calibration, corrections.calibration), options),
        std::move(points.warnings), std::move(points.keys), std::move(points.asFound)};
    BeatAnalysis& analysis = result.analysis;
    const std::vector<std::string> more = correctAverage(analysis.average, corrections.average);
    result.warnings.insert(result.warnings.end(), more.begin(), more.end());
    if (!analysis.average.corrected.empty())
        analysis.summary.disagreements = averageDisagreements(analysis.average, analysis.beats);
    return result;
}

}  // namespace examview
