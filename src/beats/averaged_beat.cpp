#include "beats/averaged_beat.h"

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

BeatAverager::BeatAverager(double cycleMs, double rateHz, const BeatOptions& options)
    : m_cycleMs(cycleMs),
      m_rateHz(rateHz),
      m_options(options),
      m_before(samplesFor(kBeforeRMs, rateHz)) {
    const int after = samplesFor(kAfterRCycle * cycleMs, rateHz);
    // No beat of a record holds a window longer than the record: at high rates the window of
    // a default cycle spans far more samples than there are, and is not made.
    if (static_cast<long long>(m_before) + after + 1 > kSamplesPerChannel)
        return;
    m_length = static_cast<std::size_t>(m_before + after + 1);
    m_ecgSum.assign(m_length, 0.0);
    m_icgSum.assign(m_length, 0.0);
}

void BeatAverager::add(const std::vector<int>& rIndices, const Channel& ecg, const Channel& icg) {
    const long long n = kSamplesPerChannel;
    for (const int r : rIndices) {
        if (m_length == 0 || r - m_before < 0 ||
            r - m_before + static_cast<long long>(m_length) > n)
            continue;
        for (std::size_t i = 0; i < m_length; ++i) {
            m_ecgSum[i] += ecg.samples[static_cast<std::size_t>(r - m_before) + i];
            m_icgSum[i] += icg.samples[static_cast<std::size_t>(r - m_before) + i];
        }
        ++m_beats;
    }
}

AveragedBeat BeatAverager::finish() const {
    AveragedBeat average;
    average.sampleMs = 1000.0 / m_rateHz;
    average.firstSampleMs = -m_before * average.sampleMs;
    average.beatsUsed = m_beats;
    if (m_beats == 0)
        return average;
    std::vector<double> ecgMean = m_ecgSum;
    std::vector<double> icgMean = m_icgSum;
    for (std::size_t i = 0; i < m_length; ++i) {
        ecgMean[i] /= m_beats;
        icgMean[i] /= m_beats;
    }
    const int before = m_before;
    const std::optional<int> q = findQOnset(ecgMean, before, m_rateHz);
    const IcgSignals signals = prepareIcg(icgMean, m_rateHz);
    const IcgPoints points =
        findIcgPoints(signals, before, static_cast<int>(m_length), m_cycleMs, m_rateHz, m_options);
    const auto msAfterR = [&](int i) { return (i - before) * average.sampleMs; };
    if (q)
        average.qMs = msAfterR(*q);
    if (points.b)
        average.bMs = msAfterR(*points.b);
    if (points.c) {
        if (const std::optional<int> second =
                secondRuleB(signals, m_options.bRule, before, *points.c, m_rateHz))
            average.secondBMs = msAfterR(*second);
        average.cMs = msAfterR(*points.c);
        if (points.b)
            average.upstroke = upstrokeTemplate(signals.level, *points.b, *points.c);
        average.dzdtMax = icgMean[static_cast<std::size_t>(*points.c)];
    }
    if (points.x) {
        average.xMs = msAfterR(*points.x);
        average.trough = troughTemplate(signals.level, *points.c, *points.x);
    }
    setAverageIntervals(average, q, points.b, points.x);
    average.ecg = std::move(ecgMean);
    average.icg = std::move(icgMean);
    return average;
}

AveragedBeat averageBeats(const std::vector<int>& rIndices, const Channel& ecg, const Channel& icg,
                          double cycleMs, double rateHz, const BeatOptions& options) {
    BeatAverager averager(cycleMs, rateHz, options);
    averager.add(rIndices, ecg, icg);
    return averager.finish();
}

}  // namespace examview
