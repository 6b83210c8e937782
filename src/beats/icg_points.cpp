#include "beats/icg_points.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "beats/signal_filters.h"

namespace examview {

namespace {

// The level is dZ/dt under a 20 ms moving mean, the derivatives central differences over 4 ms on
// each side: enough to keep the derivatives of a raw recording usable, little enough not to move
// a point by more than a sample.
constexpr double kSmoothingMs = 20.0;
constexpr double kDifferenceMs = 4.0;

// C: the maximum of dZ/dt from 60 ms after R to the earlier of 350 ms and 55 % of the cycle
// (the systolic wave; Sherwood et al., "Methodological guidelines for impedance cardiography",
// Psychophysiology 27 (1990) 1-23).
constexpr double kCFromMs = 60.0;
constexpr double kCToMs = 350.0;
constexpr double kCToCycle = 0.55;

// B lies 35 ms to 140 ms after R: the physiological range of the pre-ejection period.
constexpr double kBFromMs = 35.0;
constexpr double kBToMs = 140.0;

// X: the minimum of dZ/dt after C, from 150 ms after B up to 150 ms past the ejection time that
// the heart rate predicts, LVET = 413 - 1.7 HR ms (Weissler, Harris & Schoenfeld, "Bedside
// technics for the evaluation of ventricular function in man", Am. J. Cardiol. 23 (1969) 577).
constexpr double kXFromBMs = 150.0;
constexpr double kXPastPredictedMs = 150.0;

using Signal = std::vector<double>;

double at(const Signal& s, int i) {
    return s[static_cast<std::size_t>(i)];
}

int argMax(const Signal& s, int lo, int hi) {
    int best = lo;
    for (int i = lo + 1; i <= hi; ++i) {
        if (at(s, i) > at(s, best))
            best = i;
    }
    return best;
}

int argMin(const Signal& s, int lo, int hi) {
    int best = lo;
    for (int i = lo + 1; i <= hi; ++i) {
        if (at(s, i) < at(s, best))
            best = i;
    }
    return best;
}

// The window's rule: the tangent at the steepest rise before C, followed down to dZ/dt = 0.
std::optional<int> tangentB(const IcgSignals& icg, int r, int c) {
    const int steepest = argMax(icg.slope, r, c);
    const double slope = at(icg.slope, steepest);
    if (!(slope > 0.0))
        return std::nullopt;
    const double crossing = steepest - at(icg.level, steepest) / slope;
    if (!(crossing >= r && crossing <= c))
        return std::nullopt;
    return static_cast<int>(std::lround(crossing));
}

// B where the upstroke to C starts (Sherwood et al. 1990: the onset of the rapid upstroke, at a
// notch or an inflection before C): walking back from C, the steepest point of the upstroke;
// before it the point of least slope (the notch, the plateau or the foot of the wave); B is the
// maximum of the second derivative of dZ/dt (d3Z/dt3) between the two, the rule that Arbol et
// al., "Mathematical detection of aortic valve opening (B point) in impedance cardiography",
// Psychophysiology 54 (2017) 350-357, found closest to the experts.
std::optional<int> upstrokeB(const IcgSignals& icg, int from, int to, int c) {
    int steepest = c;
    while (steepest > from && at(icg.slope, steepest - 1) >= at(icg.slope, steepest))
        --steepest;
    if (steepest <= from || !(at(icg.slope, steepest) > 0.0))
        return std::nullopt;
    const int foot = argMin(icg.slope, from, steepest);
    const int hi = std::min(steepest, to);
    if (foot > hi)
        return std::nullopt;
    return argMax(icg.bend, foot, hi);
}

}  // namespace

IcgSignals prepareIcg(const std::vector<double>& dzdt, double rateHz) {
    IcgSignals icg;
    centredMovingAverage(dzdt, samplesFor(kSmoothingMs, rateHz) / 2, icg.level);
    const int step = samplesFor(kDifferenceMs, rateHz);
    centralDifference(icg.level, step, icg.slope);
    centralDifference(icg.slope, step, icg.bend);
    return icg;
}

IcgPoints findIcgPoints(const IcgSignals& icg, int r, int end, double rrMs, double rateHz) {
    IcgPoints points;
    const int last = std::min(end, static_cast<int>(icg.level.size())) - 1;
    const auto after = [&](double ms) {
        return r + static_cast<int>(std::lround(ms * rateHz / 1000.0));
    };
    const int cFrom = after(kCFromMs);
    const int cTo = std::min(last, after(std::min(kCToMs, kCToCycle * rrMs)));
    if (cFrom >= cTo)
        return points;
    const int c = argMax(icg.level, cFrom, cTo);
    // A maximum on the window's edge is no peak of the systolic wave.
    if (c == cFrom || c == cTo || !(at(icg.level, c) > at(icg.level, r)))
        return points;
    points.c = c;
    points.bTangent = tangentB(icg, r, c);
    points.b = upstrokeB(icg, after(kBFromMs), after(kBToMs), c);
    const int b = points.b.value_or(after(kBFromMs));
    const double hrBpm = 60000.0 / rrMs;
    const double predictedLvetMs = 413.0 - 1.7 * hrBpm;
    const int xFrom = std::max(c + 1, b + samplesFor(kXFromBMs, rateHz));
    const int xTo = std::min(last, b + samplesFor(predictedLvetMs + kXPastPredictedMs, rateHz));
    if (xFrom >= xTo)
        return points;
    const int x = argMin(icg.level, xFrom, xTo);
    if (x != xFrom && x != xTo)
        points.x = x;
    return points;
}

}  // namespace examview
