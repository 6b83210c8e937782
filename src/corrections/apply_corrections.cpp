#include "corrections/apply_corrections.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "beats/beat_plausibility.h"
#include "exam/exam_record.h"
#include "numeric/number_text.h"

namespace examview {

namespace {

std::string hertz(double rateHz) {
    return numberText(rateHz) + " Hz";
}

// "b 1262, x 1530, set aside": what a correction holds, for a warning that it is not applied.
template <typename Points>
std::string listed(const Points& points, bool setAside) {
    std::string text;
    for (const CorrectablePoint which : kCorrectablePoints) {
        if (points.point(which))
            text += (text.empty() ? "" : ", ") + std::string(pointName(which)) + " " +
                    std::to_string(*points.point(which));
    }
    if (setAside)
        text += text.empty() ? "set aside" : ", set aside";
    return text;
}

std::optional<double>& msOf(AveragedBeat& average, CorrectablePoint which) {
    switch (which) {
        case CorrectablePoint::Q:
            return average.qMs;
        case CorrectablePoint::B:
            return average.bMs;
        case CorrectablePoint::C:
            return average.cMs;
        case CorrectablePoint::X:
            break;
    }
    return average.xMs;
}

// The first two points of the beat, in the order Q < R < B < C < X, that a correction puts out of
// that order ("q 990 after r 975"), or "": two points as found are the analysis's own.
std::string contradiction(const BeatPoints& points) {
    const struct {
        const char* name;
        std::optional<int> sample;
    } order[] = {
        {"q", points.q}, {"r", points.r}, {"b", points.b}, {"c", points.c}, {"x", points.x}};
    for (std::size_t i = 0; i < std::size(order); ++i) {
        for (std::size_t j = i + 1; j < std::size(order); ++j) {
            const auto& early = order[i];
            const auto& late = order[j];
            if (early.sample && late.sample && *early.sample >= *late.sample &&
                (isCorrected(points.corrected, early.name) ||
                 isCorrected(points.corrected, late.name)))
                return std::string(early.name) + " " + std::to_string(*early.sample) +
                       (*early.sample == *late.sample ? " on " : " after ") + late.name + " " +
                       std::to_string(*late.sample);
        }
    }
    return {};
}

void applyTo(BeatPoints& points, const BeatCorrection& correction,
             std::vector<std::string>& warnings) {
    for (const CorrectablePoint which : kCorrectablePoints) {
        const std::optional<int>& sample = correction.point(which);
        if (!sample)
            continue;
        if (*sample < 1 || *sample > kSamplesPerChannel) {
            warnings.push_back("the beat at R " + std::to_string(correction.r) + ": corrected " +
                               pointName(which) + " " + std::to_string(*sample) +
                               " lies outside the record (1.." +
                               std::to_string(kSamplesPerChannel) + "): not applied");
            continue;
        }
        pointIn(points, which) = *sample;
        points.corrected.push_back(pointName(which));
    }
    points.setAside = correction.setAside;
    if (const std::string against = contradiction(points); !against.empty()) {
        points.contradicted = true;
        warnings.push_back("the beat at R " + std::to_string(correction.r) +
                           ": the corrections contradict the order of its points (" + against +
                           "): it is set aside");
    }
}

}  // namespace

CorrectedPoints applyCorrections(const std::vector<BeatPoints>& found,
                                 const Corrections& corrections, double rateHz,
                                 const std::string& bRule) {
    CorrectedPoints result{found, {}};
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
    for (const BeatCorrection& correction : corrections.beats) {
        if (correction.empty())
            continue;  // it holds only what another version wrote
        const auto beat = std::find_if(result.points.begin(), result.points.end(),
                                       [&](const BeatPoints& p) { return p.r == correction.r; });
        if (beat == result.points.end()) {
            result.warnings.push_back("no beat is found at R " + std::to_string(correction.r) +
                                      " any more: its corrections (" +
                                      listed(correction, correction.setAside) +
                                      ") are not applied");
            continue;
        }
        applyTo(*beat, correction, result.warnings);
    }
    return result;
}

// The average's PEP runs from its Q to B, its LVET from B to X, as the averaged beat gives them.
std::vector<std::string> correctAverage(AveragedBeat& average,
                                        const AverageCorrection& correction) {
    if (correction.empty())
        return {};
    if (average.beatsUsed == 0 || average.icg.empty())
        return {"the averaged beat holds no beat: its corrections (" + listed(correction, false) +
                ") are not applied"};
    const int before = static_cast<int>(std::lround(-average.firstSampleMs / average.sampleMs));
    const int after = static_cast<int>(average.icg.size()) - 1 - before;
    const auto sampleOf = [&](const std::optional<double>& ms) {
        return ms ? std::optional<int>(static_cast<int>(std::lround(*ms / average.sampleMs)))
                  : std::nullopt;
    };
    std::vector<std::string> warnings;
    AveragedBeat corrected = average;
    for (const CorrectablePoint which : kCorrectablePoints) {
        const std::optional<int>& sample = correction.point(which);
        if (!sample)
            continue;
        if (*sample < -before || *sample > after) {
            warnings.push_back(
                std::string("the averaged beat: corrected ") + pointName(which) + " " +
                std::to_string(*sample) + " samples after R lies outside the average (" +
                std::to_string(-before) + ".." + std::to_string(after) + "): not applied");
            continue;
        }
        msOf(corrected, which) = *sample * average.sampleMs;
        if (which == CorrectablePoint::C)
            corrected.dzdtMax = average.icg[static_cast<std::size_t>(before + *sample)];
        corrected.corrected.push_back(pointName(which));
    }
    // In samples after R, R at 0.
    BeatPoints points;
    points.q = sampleOf(corrected.qMs);
    points.r = 0;
    points.b = sampleOf(corrected.bMs);
    points.c = sampleOf(corrected.cMs);
    points.x = sampleOf(corrected.xMs);
    points.corrected = corrected.corrected;
    if (const std::string against = contradiction(points); !against.empty()) {
        warnings.push_back(
            "the averaged beat: the corrections contradict the order of its "
            "points (" +
            against + " samples after R): not applied");
        return warnings;
    }
    average = std::move(corrected);
    average.pepMs.reset();
    average.lvetMs.reset();
    if (points.q && points.b)
        average.pepMs = (*points.b - *points.q) * average.sampleMs;
    if (points.b && points.x)
        average.lvetMs = (*points.x - *points.b) * average.sampleMs;
    return warnings;
}

CorrectedAnalysis evaluateCorrected(const ExamRecord& record, double rateHz,
                                    const std::vector<BeatPoints>& found,
                                    const Corrections& corrections, const Calibration& calibration,
                                    const BeatOptions& options) {
    CorrectedPoints points = applyCorrections(found, corrections, rateHz, nameOf(options.bRule));
    CorrectedAnalysis result{evaluateBeats(record, rateHz, points.points, calibration, options),
                             std::move(points.warnings)};
    BeatAnalysis& analysis = result.analysis;
    const std::vector<std::string> more = correctAverage(analysis.average, corrections.average);
    result.warnings.insert(result.warnings.end(), more.begin(), more.end());
    if (!analysis.average.corrected.empty())
        analysis.summary.disagreements = averageDisagreements(analysis.average, analysis.beats);
    return result;
}

}  // namespace examview
