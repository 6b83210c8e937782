#include "beats/averaged_beat.h"

#include <cstddef>

#include "beats/average_intervals.h"
#include "beats/beat_doubt.h"
#include "beats/icg_points.h"
#include "beats/q_onset.h"
#include "beats/signal_filters.h"

namespace examview {

namespace {

// Before R: room for the Q-wave onset, up to 120 ms before R, and the level it starts from.
constexpr double kBeforeRMs = 150.0;
constexpr double kAfterRCycle = 0.85;

}  // namespace

AveragedBeat averageBeats(const std::vector<int>& rIndices, const Channel& ecg, const Channel& icg,
                          double cycleMs, double rateHz, const BeatOptions& options) {
    AveragedBeat average;
    average.sampleMs = 1000.0 / rateHz;
    const int before = samplesFor(kBeforeRMs, rateHz);
    const int after = samplesFor(kAfterRCycle * cycleMs, rateHz);
    average.firstSampleMs = -before * average.sampleMs;
    const int n = kSamplesPerChannel;
    // No beat of the record holds a window longer than the record: at high rates the window of
    // a default cycle spans far more samples than there are, and is not made.
    if (static_cast<long long>(before) + after + 1 > n)
        return average;
    const std::size_t length = static_cast<std::size_t>(before + after + 1);
    std::vector<double> ecgSum(length, 0.0);
    std::vector<double> icgSum(length, 0.0);
    for (const int r : rIndices) {
        if (r - before < 0 || r + after >= n)
            continue;
        for (std::size_t i = 0; i < length; ++i) {
            ecgSum[i] += ecg.samples[static_cast<std::size_t>(r - before) + i];
            icgSum[i] += icg.samples[static_cast<std::size_t>(r - before) + i];
        }
        ++average.beatsUsed;
    }
    if (average.beatsUsed == 0)
        return average;
    for (std::size_t i = 0; i < length; ++i) {
        ecgSum[i] /= average.beatsUsed;
        icgSum[i] /= average.beatsUsed;
    }
    const std::optional<int> q = findQOnset(ecgSum, before, rateHz);
    const IcgSignals signals = prepareIcg(icgSum, rateHz);
    const IcgPoints points =
        findIcgPoints(signals, before, static_cast<int>(length), cycleMs, rateHz, options);
    const auto msAfterR = [&](int i) { return (i - before) * average.sampleMs; };
    if (q)
        average.qMs = msAfterR(*q);
    if (points.b)
        average.bMs = msAfterR(*points.b);
    if (points.c) {
        if (const std::optional<int> second =
                secondRuleB(signals, options.bRule, before, *points.c, rateHz))
            average.secondBMs = msAfterR(*second);
        average.cMs = msAfterR(*points.c);
        if (points.b)
            average.upstroke = upstrokeTemplate(signals.level, *points.b, *points.c);
        average.dzdtMax = icgSum[static_cast<std::size_t>(*points.c)];
    }
    if (points.x) {
        average.xMs = msAfterR(*points.x);
        average.trough = troughTemplate(signals.level, *points.c, *points.x);
    }
    setAverageIntervals(average, q, points.b, points.x);
    average.ecg = std::move(ecgSum);
    average.icg = std::move(icgSum);
    return average;
}

}  // namespace examview
