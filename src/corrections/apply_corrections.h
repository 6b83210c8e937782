#pragma once

#include <functional>
#include <string>
#include <vector>

#include "beats/beat_analysis.h"
#include "corrections/corrections.h"

namespace examview {

// Corrections applied between finding the points and evaluating them:
//
//     found = findBeatPoints(record, rate, options)
//     corrected = applyCorrections(found, corrections, rate, nameOf(options.bRule))
//     analysis = evaluateBeats(record, rate, corrected.points, calibration, options)
//     correctAverage(analysis.average, corrections.average)
//
// evaluateCorrected does all of it (and tells again where the corrected average and the beats
// disagree).

struct CorrectedPoints {
    std::vector<BeatPoints> points;  // the found points, each beat's corrections in place
    // One per mismatch, in words for the user: corrections made at another rate or for another
    // B rule (still applied, as samples), a corrected beat whose R is no longer found (not
    // applied, its corrections named), a point outside the record.
    std::vector<std::string> warnings;
    // Of each beat of `points`: the R its corrections are kept by, and its points before them.
    std::vector<int> keys;
    std::vector<BeatPoints> asFound;
};

// The points of beats at R samples of the user's (1-based, in order): refindBeatPoints.
using RefindPoints = std::function<std::vector<BeatPoints>(const std::vector<int>& rs)>;

// Each beat of `found` whose R has a correction gets the corrected points (listed in
// BeatPoints::corrected), the set-aside flag and the user's acceptance (that alone also on a beat
// whose R lies within kAcceptedReachMs). Beats removed go, beats added come in and R move;
// `refind` then finds the points of the beats whose search windows changed (without it, the others
// keep their points as found). `rateHz` and `bRule` (the rule's name) are those of the analysis.
CorrectedPoints applyCorrections(const std::vector<BeatPoints>& found,
                                 const Corrections& corrections, double rateHz,
                                 const std::string& bRule, const RefindPoints& refind = {});

// The averaged beat with its corrected points (ms after R from the samples after R), its PEP (Q to
// B), LVET and (dZ/dt)max from them, the points listed in AveragedBeat::corrected. Returns a
// warning for a point outside the average, or for an average with no beat in it; such a point is
// left as found.
std::vector<std::string> correctAverage(AveragedBeat& average, const AverageCorrection& correction);

struct CorrectedAnalysis {
    BeatAnalysis analysis;
    std::vector<std::string> warnings;
    std::vector<int> keys;            // as CorrectedPoints's, one per beat
    std::vector<BeatPoints> asFound;  // as CorrectedPoints's
};

// The analysis of `found` (the points of findBeatPoints with the same `options`) with the
// corrections applied.
CorrectedAnalysis evaluateCorrected(const ExamRecord& record, double rateHz,
                                    const std::vector<BeatPoints>& found,
                                    const Corrections& corrections,
                                    const Calibration& calibration = {},
                                    const BeatOptions& options = {});

}  // namespace examview
