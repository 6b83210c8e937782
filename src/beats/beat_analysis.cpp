#include "beats/beat_analysis.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "beats/averaged_beat.h"
#include "beats/haemodynamics.h"
#include "beats/icg_points.h"
#include "beats/qrs_detector.h"

namespace examview {

namespace {

// Physiological ranges of a beat's values.
constexpr double kMinHrBpm = 30.0;
constexpr double kMaxHrBpm = 240.0;
constexpr double kMinLvetMs = 100.0;
constexpr double kMaxLvetMs = 500.0;
// An RR that differs from the record's median RR by more than 20 % belongs to an ectopic beat
// or its compensatory pause (the 20 % rule of Malik et al., "Heart rate variability", Circulation
// 93 (1996) 1043-1065).
constexpr double kEctopicRrFraction = 0.2;
// The cycle a beat's windows assume when the record holds no RR at all.
constexpr double kDefaultCycleMs = 1000.0;

std::vector<double> samplesOf(const Channel& channel) {
    return std::vector<double>(channel.samples.begin(), channel.samples.end());
}

std::optional<double> median(std::vector<double> values) {
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

SummaryValue medianOver(const std::vector<Beat>& beats, std::optional<double> Beat::*field) {
    std::vector<double> values;
    for (const Beat& beat : beats) {
        if (beat.accepted && beat.*field)
            values.push_back(*(beat.*field));
    }
    const std::optional<double> m = median(std::move(values));
    return m ? SummaryValue{m, {}} : SummaryValue{std::nullopt, "no accepted beat"};
}

void judge(Beat& beat, std::optional<double> medianRrMs) {
    if (!beat.c)
        beat.reasons.push_back("no C point");
    if (!beat.b)
        beat.reasons.push_back("no B point");
    if (!beat.x)
        beat.reasons.push_back("no X point");
    if (beat.hrBpm && (*beat.hrBpm < kMinHrBpm || *beat.hrBpm > kMaxHrBpm)) {
        beat.reasons.push_back("heart rate outside 30-240 /min");
    }
    if (beat.lvetMs && (*beat.lvetMs < kMinLvetMs || *beat.lvetMs > kMaxLvetMs)) {
        beat.reasons.push_back("LVET outside 100-500 ms");
    }
    if (beat.rrMs && medianRrMs &&
        std::fabs(*beat.rrMs - *medianRrMs) > kEctopicRrFraction * *medianRrMs) {
        beat.reasons.push_back("RR differs from the median RR by more than 20 %");
    }
    beat.accepted = beat.reasons.empty();
}

}  // namespace

bool isValidRateHz(double rateHz) {
    return rateHz >= kMinRateHz && rateHz <= kMaxRateHz;
}

BeatAnalysis analyzeBeats(const ExamRecord& record, double rateHz, const Calibration& calibration) {
    if (!isValidRateHz(rateHz))
        throw std::invalid_argument("the rate must lie in 0.001..1000000 Hz");
    BeatAnalysis analysis;
    analysis.rateHz = rateHz;
    const double msPerSample = 1000.0 / rateHz;
    const std::vector<double> ecg = samplesOf(record.Channel1);
    const std::vector<double> dzdt = samplesOf(record.Channel2);
    const std::vector<int> peaks = detectRPeaks(ecg, rateHz);
    const IcgSignals icg = prepareIcg(dzdt, rateHz);

    std::vector<double> rrs;
    for (std::size_t i = 1; i < peaks.size(); ++i)
        rrs.push_back((peaks[i] - peaks[i - 1]) * msPerSample);
    const std::optional<double> medianRrMs = median(rrs);
    const std::optional<double> gain = calibration.icgGainOhmPerSPerCount;
    const bool gainUsable = gain && std::isfinite(*gain) && *gain > 0.0;

    for (std::size_t i = 0; i < peaks.size(); ++i) {
        const int r = peaks[i];
        Beat beat;
        beat.r = r + 1;
        if (i > 0) {
            beat.rrMs = rrs[i - 1];
            beat.hrBpm = 60000.0 / *beat.rrMs;
        }
        const int end = i + 1 < peaks.size() ? peaks[i + 1] : static_cast<int>(ecg.size());
        const double cycleMs = i + 1 < peaks.size()
                                   ? rrs[i]
                                   : beat.rrMs.value_or(medianRrMs.value_or(kDefaultCycleMs));
        const IcgPoints points = findIcgPoints(icg, r, end, cycleMs, rateHz);
        const auto sampleNumber = [](std::optional<int> index) {
            return index ? std::optional<int>(*index + 1) : std::nullopt;
        };
        beat.b = sampleNumber(points.b);
        beat.bTangent = sampleNumber(points.bTangent);
        beat.c = sampleNumber(points.c);
        beat.x = sampleNumber(points.x);
        if (points.b)
            beat.pepMs = (*points.b - r) * msPerSample;
        if (points.b && points.x)
            beat.lvetMs = (*points.x - *points.b) * msPerSample;
        if (points.c) {
            beat.dzdtMax = dzdt[static_cast<std::size_t>(*points.c)];
            if (gainUsable)
                beat.dzdtMaxOhmPerS = *beat.dzdtMax * *gain;
        }
        judge(beat, medianRrMs);
        analysis.beats.push_back(std::move(beat));
    }

    std::vector<int> acceptedR;
    for (const Beat& beat : analysis.beats) {
        if (beat.accepted)
            acceptedR.push_back(*beat.r - 1);
    }
    analysis.average =
        averageBeats(acceptedR, ecg, dzdt, medianRrMs.value_or(kDefaultCycleMs), rateHz);

    BeatSummary& summary = analysis.summary;
    summary.beats = static_cast<int>(analysis.beats.size());
    summary.accepted = static_cast<int>(acceptedR.size());
    summary.hrBpm = medianOver(analysis.beats, &Beat::hrBpm);
    summary.pepMs = medianOver(analysis.beats, &Beat::pepMs);
    summary.lvetMs = medianOver(analysis.beats, &Beat::lvetMs);
    summary.dzdtMax = medianOver(analysis.beats, &Beat::dzdtMax);
    computeHaemodynamics({summary.hrBpm, summary.lvetMs, summary.dzdtMax}, record, calibration,
                         summary);
    return analysis;
}

}  // namespace examview
