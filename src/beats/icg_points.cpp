#include "beats/icg_points.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "beats/b_rules.h"
#include "beats/signal_filters.h"

namespace examview {

namespace {

// C: the maximum of dZ/dt from 60 ms after R to the earlier of 350 ms and 55 % of the cycle
// (the systolic wave; Sherwood et al., "Methodological guidelines for impedance cardiography",
// Psychophysiology 27 (1990) 1-23).
constexpr double kCFromMs = 60.0;
constexpr double kCToMs = 350.0;
constexpr double kCToCycle = 0.55;

// X: the minimum of dZ/dt after C, from 150 ms after B up to 150 ms past the ejection time that
// the heart rate predicts, LVET = 413 - 1.7 HR ms (Weissler, Harris & Schoenfeld, "Bedside
// technics for the evaluation of ventricular function in man", Am. J. Cardiol. 23 (1969) 577).
constexpr double kXFromBMs = 150.0;
constexpr double kXPastPredictedMs = 150.0;
// A beat's X is looked for first this close to the averaged beat's, and a noisy beat's fitted
// this close: by the same relation LVET moves by 1.7 ms per beat/min, so 50 ms covers a change
// of rate of about 30 /min from the record's median, more than breathing or an ectopic pause
// bring about.
constexpr double kXTemplateReachMs = 50.0;

// The noise before B is read over this long before it.
constexpr double kNoiseBeforeBMs = 100.0;
// 100 ms: five periods of 50 Hz mains, six of 60 Hz.
constexpr double kMainsPeriodsMs = 100.0;
// The averaged beat's upstroke ends this close to a noisy beat's C where it is fitted to the
// beat: twice the 10 ms by which a B counts as missed, so that a beat whose B-to-C time differs
// from the average's by as much is still fitted, and little enough that the fit cannot take the
// wave before B for the upstroke.
constexpr double kUpstrokeReachMs = 20.0;

using Signal = std::vector<float>;

double at(const Signal& s, int i) {
    return s[static_cast<std::size_t>(i)];
}

int argMax(const Signal& s, int lo, int hi) {
    return extremeAt(s, lo, hi, 1);
}

int argMin(const Signal& s, int lo, int hi) {
    return extremeAt(s, lo, hi, -1);
}

// The window's rule for its Z marker: on the recorded dZ/dt, the steepest rise (the central
// difference of neighbouring samples) between R and C, its tangent followed down to dZ/dt = 0.
std::optional<int> tangentB(const IcgSignals& icg, int r, int c) {
    const Signal& raw = icg.raw;
    int steepest = -1;
    double best = 0.0;
    for (int k = std::max(1, r); k <= c && k + 1 < static_cast<int>(raw.size()); ++k) {
        const double slope = (at(raw, k + 1) - at(raw, k - 1)) / 2.0;
        if (slope > best) {
            best = slope;
            steepest = k;
        }
    }
    if (steepest < 0)
        return std::nullopt;
    const double crossing = steepest - at(raw, steepest) / best;
    if (!(crossing >= 0.0 && crossing <= c))
        return std::nullopt;
    return static_cast<int>(std::lround(crossing));
}

// The deepest local minimum strictly inside [lo, hi].
std::optional<int> deepestTrough(const Signal& s, int lo, int hi) {
    std::optional<int> best;
    for (int i = lo + 1; i < hi; ++i) {
        if (at(s, i) < at(s, i - 1) && at(s, i) <= at(s, i + 1) &&
            (!best || at(s, i) < at(s, *best)))
            best = i;
    }
    return best;
}

// The bottom of the first trough in [lo, x) that the signal rises from by more than `margin`
// and that lies no more than `margin` above `x`, else `x`.
int firstTroughAsDeep(const Signal& s, int lo, int x, double margin) {
    int bottom = lo;
    for (int i = lo; i < x; ++i) {
        if (at(s, i) < at(s, bottom)) {
            bottom = i;
        } else if (at(s, i) > at(s, bottom) + margin) {
            if (bottom > lo && at(s, bottom) <= at(s, x) + margin)
                return bottom;
            bottom = i;
        }
    }
    return x;
}

}  // namespace

double noiseOverRise(const IcgSignals& icg, int b, int c, double rateHz) {
    const auto residual = [&](int i) {
        return static_cast<double>(icg.raw[static_cast<std::size_t>(i)]) -
               icg.level[static_cast<std::size_t>(i)];
    };
    // Mains hum, which the smoothing takes away, is the same a whole number of its periods
    // later: the residual less itself that long before (between samples, by a straight line)
    // holds what the points see of the noise, twice its power where that is random.
    const double lag = kMainsPeriodsMs * rateHz / 1000.0;
    const int whole = static_cast<int>(lag);
    const double part = lag - whole;
    const int from = std::max(whole + 1, b - samplesFor(kNoiseBeforeBMs, rateHz));
    double sum = 0.0;
    for (int i = from; i < b; ++i) {
        const double earlier = (1.0 - part) * residual(i - whole) + part * residual(i - whole - 1);
        const double d = residual(i) - earlier;
        sum += d * d;
    }
    const double rms = b > from ? std::sqrt(sum / (2.0 * (b - from))) : 0.0;
    const double rise =
        icg.level[static_cast<std::size_t>(c)] - icg.level[static_cast<std::size_t>(b)];
    return rise > 0.0 ? rms / rise : INFINITY;
}

IcgPoints findIcgPoints(const IcgSignals& icg, int r, int end, double rrMs, double rateHz,
                        const BeatOptions& options, const ExpectedPoints& expected) {
    IcgPoints points;
    const int last = std::min(end, static_cast<int>(icg.level.size())) - 1;
    const auto after = [&](double ms) {
        return r + static_cast<int>(std::lround(ms * rateHz / 1000.0));
    };
    const int cFrom = after(kCFromMs);
    const int cWanted = after(std::min(kCToMs, kCToCycle * rrMs));
    const int cTo = std::min(last, cWanted);
    points.cutShort = cTo < cWanted;
    if (cFrom >= cTo)
        return points;
    const int c = argMax(icg.level, cFrom, cTo);
    // A maximum on the window's edge is no peak of the systolic wave.
    if (c == cFrom || c == cTo || !(at(icg.level, c) > at(icg.level, r)))
        return points;
    points.cutShort = false;
    // The moving mean moves the peak of a lopsided wave by up to half its width: C is the
    // maximum of the conditioned dZ/dt that close to the smoothed peak. Not of the recorded
    // samples: on a noisy recording their maximum lies a sample or more beside the wave's peak.
    // (dZ/dt)max is read from the recorded samples at C.
    const int refine = samplesFor(kIcgSmoothingMs, rateHz) / 2;
    points.c = argMax(icg.conditioned, std::max(cFrom, c - refine), std::min(cTo, c + refine));
    points.bTangent = tangentB(icg, r, *points.c);
    points.b = findB(options.bRule, icg, r, *points.c, rateHz, options.steepestBeforeCMs);
    // Where noise hides the beat's own notch or foot, its B is where the averaged beat's upstroke
    // (which holds little of the noise) fits the beat's best. Only the default rule is guided:
    // the others are the published rules as they stand.
    const double noise = points.b ? noiseOverRise(icg, *points.b, *points.c, rateHz) : 0.0;
    const bool noisy =
        options.bRule == BRule::kSteepOnset && points.b && noise > options.noisyBOverRise;
    if (noisy && expected.upstroke) {
        const std::optional<int> matched = matchedPoint(*expected.upstroke, icg.level, r, *points.c,
                                                        samplesFor(kUpstrokeReachMs, rateHz));
        if (matched && *matched > r && *matched < *points.c)
            points.b = matched;
    }
    const int b = points.b.value_or(r + (*points.c - r) / 2);
    const double hrBpm = 60000.0 / rrMs;
    const double predictedLvetMs = 413.0 - 1.7 * hrBpm;
    const int xFrom = std::max(*points.c + 1, b + samplesFor(kXFromBMs, rateHz));
    const int xWanted = b + samplesFor(predictedLvetMs + kXPastPredictedMs, rateHz);
    int xTo = std::min(last, xWanted);
    points.cutShort = xTo < xWanted;
    if (xFrom >= xTo)
        return points;
    int x = argMin(icg.level, xFrom, xTo);
    // Where the averaged beat has its X, the deepest trough near it: dZ/dt after C may hold
    // more than one trough, and the beat's own X lies where its neighbours' do.
    if (expected.xMs) {
        const int near = after(*expected.xMs);
        const int reach = samplesFor(kXTemplateReachMs, rateHz);
        const std::optional<int> trough =
            deepestTrough(icg.level, std::max(xFrom, near - reach), std::min(xTo, near + reach));
        if (trough)
            x = *trough;
    }
    // On a noisy beat, where the averaged beat's trough fits the beat best near there: the deepest
    // trough may be one the noise made.
    if (noisy && expected.trough && expected.xMs) {
        const std::optional<int> matched =
            matchedPoint(*expected.trough, icg.level, r, after(*expected.xMs),
                         samplesFor(kXTemplateReachMs, rateHz));
        if (matched && *matched > xFrom && *matched < xTo)
            x = *matched;
    }
    // A minimum on the window's edge is no trough: then X is the deepest trough inside the
    // window (dZ/dt may fall lower in diastole than at X), or, with none inside, the trough that
    // was still falling at the window's end, followed to its bottom within the beat.
    if (x == xTo || x == xFrom) {
        const std::optional<int> trough = deepestTrough(icg.level, xFrom, xTo);
        if (trough) {
            x = *trough;
        } else if (x == xTo) {
            while (x < last && at(icg.level, x + 1) <= at(icg.level, x))
                ++x;
            if (x < last)
                xTo = x + 1;
        }
    }
    // On a noisy beat that no averaged beat guides (the averaged beat itself), a trough before X
    // that is no shallower than X by more than the noise's RMS, and that the signal rises from
    // by more than that before X, is as deep within the noise: X is the first of them, since the
    // valve closes at the end of ejection and the later troughs belong to diastole.
    if (noisy && !expected.xMs && x != xFrom && x != xTo)
        x = firstTroughAsDeep(icg.level, xFrom, x,
                              noise * (at(icg.level, *points.c) - at(icg.level, *points.b)));
    if (x != xFrom && x != xTo) {
        points.x = x;
        points.cutShort = false;
    }
    return points;
}

}  // namespace examview
