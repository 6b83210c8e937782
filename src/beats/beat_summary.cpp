#include "beats/beat_summary.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "beats/haemodynamics.h"

namespace examview {

namespace {

using BeatField = std::function<std::optional<double>(const Beat&)>;

std::vector<double> acceptedValues(const std::vector<Beat>& beats, const BeatField& field) {
    std::vector<double> values;
    for (const Beat& beat : beats) {
        if (beat.accepted && field(beat))
            values.push_back(*field(beat));
    }
    return values;
}

// The median and the spread of `field` over the accepted beats; without any, the reason: no
// accepted beat, or `missingWhy` when accepted beats lack the value.
SummaryValue medianOver(const std::vector<Beat>& beats, const BeatField& field,
                        ReasonCode missingWhy = ReasonCode::kNoAcceptedBeat) {
    const std::vector<double> values = acceptedValues(beats, field);
    SummaryValue result;
    result.value = median(values);
    result.sd = standardDeviation(values);
    if (!result.value) {
        const bool anyAccepted =
            std::any_of(beats.begin(), beats.end(), [](const Beat& beat) { return beat.accepted; });
        result.reason = Reason{anyAccepted ? missingWhy : ReasonCode::kNoAcceptedBeat};
    }
    return result;
}

}  // namespace

std::optional<double> median(std::vector<double> values) {
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

std::optional<double> standardDeviation(const std::vector<double>& values) {
    if (values.size() < 2)
        return std::nullopt;
    double mean = 0.0;
    for (const double v : values)
        mean += v;
    mean /= static_cast<double>(values.size());
    double squares = 0.0;
    for (const double v : values)
        squares += (v - mean) * (v - mean);
    return std::sqrt(squares / static_cast<double>(values.size() - 1));
}

BeatSummary summarizeBeats(const std::vector<Beat>& beats, const ExamRecord& record,
                           const Calibration& calibration) {
    BeatSummary summary;
    summary.beats = static_cast<int>(beats.size());
    summary.accepted = static_cast<int>(
        std::count_if(beats.begin(), beats.end(), [](const Beat& beat) { return beat.accepted; }));
    summary.hrBpm = medianOver(beats, [](const Beat& b) { return b.hrBpm; });
    summary.pepMs = medianOver(beats, [](const Beat& b) { return b.pepMs; });
    summary.lvetMs = medianOver(beats, [](const Beat& b) { return b.lvetMs; });
    summary.dzdtMax = medianOver(beats, [](const Beat& b) { return b.dzdtMax; });
    summary.dzdtMaxOhmPerS = medianOver(
        beats, [](const Beat& b) { return b.dzdtMaxOhmPerS; }, ReasonCode::kNeedsIcgGain);
    summary.pepLvetRatio = medianOver(beats, [](const Beat& b) { return b.values.pepLvetRatio; });
    summary.heatherOhmPerS2 = medianOver(
        beats, [](const Beat& b) { return b.values.heatherOhmPerS2; },
        calibration.icgGainOhmPerSPerCount ? ReasonCode::kNoQ : ReasonCode::kNeedsIcgGain);
    computeHaemodynamics(beats, record, calibration, summary);
    return summary;
}

std::vector<Reason> implausibleMarks(const BeatAnalysis& analysis) {
    std::vector<Reason> marks;
    const auto add = [&marks](const Reason& mark) {
        if (std::find(marks.begin(), marks.end(), mark) == marks.end())
            marks.push_back(mark);
    };
    const BeatSummary& s = analysis.summary;
    for (const SummaryValue* value : {&s.tfcPerKOhm, &s.svKubicekMl, &s.svSramekMl, &s.coLMin}) {
        if (value->implausible)
            add(*value->implausible);
    }
    for (const Beat& beat : analysis.beats) {
        for (const Reason& mark : beat.values.implausible)
            add(mark);
    }
    return marks;
}

}  // namespace examview
