#include "beats/rate_check.h"

#include <algorithm>
#include <cmath>

#include "beats/beat_summary.h"
#include "beats/signal_filters.h"
#include "numeric/number_text.h"

namespace examview {

namespace {

// The ECG is smoothed over 8 ms before its slope is taken, so that the ripple of a noisy lead
// does not reach the complex's slopes; smoothing so short widens a complex by a few ms at most.
constexpr double kSmoothingMs = 8.0;
constexpr double kSteepFraction = 0.3;
constexpr double kSearchRrFraction = 0.125;
constexpr double kQrsPerSteepStretch = 2.0;
// The factors by which the usual rates (250, 500, 1000 and 2000 Hz) are mistaken for another.
constexpr double kFactors[] = {2.0, 0.5, 4.0, 0.25};

bool plausibleWidth(double qrsWidthMs) {
    return inRange(kQrsWidthMs, qrsWidthMs);
}

bool plausibleRr(double rrMs) {
    return inRange(kRrMs, rrMs);
}

// How far `value` lies from the middle of `range` (the geometric mean of its ends), in halves of
// the range: 0 in the middle, 1 at either end, on a scale of ratios as the factors are.
double fromMiddle(const ValueRange& range, double value) {
    return std::fabs(std::log(value / std::sqrt(range.low * range.high))) /
           std::log(std::sqrt(range.high / range.low));
}

std::string hz(double rateHz) {
    return numberText(rateHz, 4) + " Hz";
}

}  // namespace

std::optional<double> medianQrsWidthMs(const Channel& ecg, const std::vector<int>& rPeaks,
                                       double rateHz) {
    std::vector<double> rrs;
    for (std::size_t i = 1; i < rPeaks.size(); ++i)
        rrs.push_back(rPeaks[i] - rPeaks[i - 1]);
    const std::optional<double> cycle = median(rrs);
    if (!cycle)
        return std::nullopt;
    const int reach = std::max(2, static_cast<int>(std::lround(kSearchRrFraction * *cycle)));
    const int n = kSamplesPerChannel;
    // Only the stretch around each R is smoothed, with room on each side for the mean's window
    // and the difference's step, so that every slope looked at is the one of the whole record.
    const int margin = samplesFor(kSmoothingMs, rateHz) + 2;
    std::vector<double> samples;
    std::vector<double> smoothed;
    std::vector<double> slope;
    std::vector<double> widths;
    for (const int r : rPeaks) {
        const int from = std::max(0, r - reach);
        const int to = std::min(n - 1, r + reach);
        if (from > to)
            continue;
        const int start = std::max(0, from - margin);
        samples.assign(ecg.samples.begin() + start,
                       ecg.samples.begin() + std::min(n - 1, to + margin) + 1);
        centredMeanOverWidth(samples, kSmoothingMs * rateHz / 1000.0, smoothed);
        centralDifference(smoothed, 1, slope);
        const auto at = [&](int i) { return slope[static_cast<std::size_t>(i - start)]; };
        double steepest = 0.0;
        for (int i = from; i <= to; ++i)
            steepest = std::max(steepest, std::fabs(at(i)));
        if (!(steepest > 0.0))
            continue;
        const auto steep = [&](int i) { return std::fabs(at(i)) >= kSteepFraction * steepest; };
        int first = from;
        while (!steep(first))
            ++first;
        int end = to;
        while (!steep(end))
            --end;
        widths.push_back(kQrsPerSteepStretch * (end - first) * 1000.0 / rateHz);
    }
    return median(widths);
}

std::optional<double> likelyRateHz(double qrsWidthMs, double rrMs, double rateHz) {
    if (plausibleWidth(qrsWidthMs) && plausibleRr(rrMs))
        return std::nullopt;
    // At `rateHz * factor` every duration is the one at `rateHz` divided by the factor.
    std::optional<double> best;
    bool bestRrPlausible = false;
    double bestDistance = 0.0;
    for (const double factor : kFactors) {
        if (!plausibleWidth(qrsWidthMs / factor))
            continue;
        const bool rrPlausible = plausibleRr(rrMs / factor);
        const double distance =
            fromMiddle(kQrsWidthMs, qrsWidthMs / factor) + fromMiddle(kRrMs, rrMs / factor);
        if (!best || (rrPlausible && !bestRrPlausible) ||
            (rrPlausible == bestRrPlausible && distance < bestDistance)) {
            best = rateHz * factor;
            bestRrPlausible = rrPlausible;
            bestDistance = distance;
        }
    }
    return best;
}

std::optional<RateWarning> checkRate(const Channel& ecg, const std::vector<int>& rPeaks,
                                     int accepted, double rateHz) {
    RateWarning warning;
    warning.rateHz = rateHz;
    warning.beats = static_cast<int>(rPeaks.size());
    warning.accepted = accepted;
    std::vector<double> rrs;
    for (std::size_t i = 1; i < rPeaks.size(); ++i)
        rrs.push_back((rPeaks[i] - rPeaks[i - 1]) * 1000.0 / rateHz);
    warning.rrMs = median(rrs);
    warning.qrsWidthMs = medianQrsWidthMs(ecg, rPeaks, rateHz);
    bool rateShown = false;
    if (warning.qrsWidthMs && warning.rrMs) {
        warning.likelyRateHz = likelyRateHz(*warning.qrsWidthMs, *warning.rrMs, rateHz);
        rateShown = plausibleWidth(*warning.qrsWidthMs) && plausibleRr(*warning.rrMs);
    }
    if (warning.likelyRateHz || (!rateShown && (accepted == 0 || warning.beats < 2)))
        return warning;
    return std::nullopt;
}

std::string rateWarningText(const RateWarning& warning) {
    const std::string rate = hz(warning.rateHz);
    if (!warning.likelyRateHz)
        return std::string(warning.accepted == 0 ? "no beat is accepted"
                                                 : "only one beat is found") +
               " at " + rate +
               ", and the QRS complexes do not show that rate: check that the "
               "record was taken at " +
               rate;
    return "the beats look recorded at about " + hz(*warning.likelyRateHz) + ", not " + rate +
           " (QRS " + numberText(std::round(*warning.qrsWidthMs)) + " ms, RR " +
           numberText(std::round(*warning.rrMs)) + " ms at " + rate + ")";
}

}  // namespace examview
