#include "beats/b_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "beats/signal_filters.h"
#include "exam/joined_text.h"

namespace examview {

namespace {

using Signal = std::vector<float>;

float at(const Signal& s, int i) {
    return s[static_cast<std::size_t>(i)];
}

// The onset of the upstroke: B lies 35 ms to 140 ms after R, the physiological range of the
// R-to-B time; the upstroke starts where its slope has fallen to 5 % of its steepest.
constexpr double kUpstrokeFromMs = 35.0;
constexpr double kUpstrokeToMs = 140.0;
constexpr double kUpstrokeOnsetSlope = 0.05;

// Drost et al., "Comparison of TWA and PEP as indices of alpha2- and beta-adrenergic activation",
// Psychopharmacology 239 (2022): the chord from dZ/dt 150 ms before C to C, B the point of the
// curve farthest below it.
constexpr double kDrostChordMs = 150.0;
// Arbol et al., "Mathematical detection of aortic valve opening (B point) in impedance
// cardiography: a comparison of three popular algorithms", Psychophysiology 54 (2017) 350-357:
// algorithm 2 takes the minimum of d2Z/dt2 in the 150 ms before C, algorithm 3 the maximum of
// d3Z/dt3 in the 300 ms before C.
constexpr double kArbolD2WindowMs = 150.0;
constexpr double kArbolD3WindowMs = 300.0;
// Lozano et al., "Where to B in dZ/dt", Psychophysiology 44 (2007) 113-119: RB = 1.233 RC -
// 0.0032 RC^2 - 31.59 ms, RC the R-to-C time in ms.
constexpr double kLozanoLinear = 1.233;
constexpr double kLozanoSquare = -0.0032;
constexpr double kLozanoOffsetMs = -31.59;

// Where the upstroke to C starts (Sherwood et al., "Methodological guidelines for impedance
// cardiography", Psychophysiology 27 (1990) 1-23: the onset of the rapid upstroke, at the notch
// or the inflection before C). Walking back from the steepest point of the upstroke to C: the
// first point where the slope has fallen to 5 % of its steepest (the notch, or the foot of an
// upstroke from a flat baseline; 5 % rather than 0 so that the smoothing does not move the foot
// early), or, where the upstroke never flattens so far, its point of least slope.
std::optional<int> upstrokeB(const IcgSignals& icg, int from, int to, int c) {
    int steepest = c;
    while (steepest > from && at(icg.slope, steepest - 1) >= at(icg.slope, steepest))
        --steepest;
    if (steepest <= from || !(at(icg.slope, steepest) > 0.f))
        return std::nullopt;
    const int start = std::min(steepest, to);
    int flattest = start;
    for (int i = start; i >= from; --i) {
        if (at(icg.slope, i) <= kUpstrokeOnsetSlope * at(icg.slope, steepest))
            return i;
        if (at(icg.slope, i) < at(icg.slope, flattest))
            flattest = i;
    }
    return flattest;
}

std::optional<int> drostB(const IcgSignals& icg, int lo, int c) {
    const double rise = (at(icg.level, c) - at(icg.level, lo)) / std::max(1, c - lo);
    int best = -1;
    double deepest = 0.0;
    for (int i = lo + 1; i < c; ++i) {
        const double below = at(icg.level, lo) + rise * (i - lo) - at(icg.level, i);
        if (below > deepest) {
            deepest = below;
            best = i;
        }
    }
    return best < 0 ? std::nullopt : std::optional<int>(best);
}

// The point of greatest curvature of dZ/dt (d3Z/dt3) in [lo, hi]: the slope's central difference,
// taken only where a rule asks for it.
int greatestCurvature(const IcgSignals& icg, int lo, int hi) {
    const int n = static_cast<int>(icg.slope.size());
    const auto curvature = [&](int i) {
        const int before = std::max(0, i - icg.differenceStep);
        const int after = std::min(n - 1, i + icg.differenceStep);
        return (at(icg.slope, after) - at(icg.slope, before)) / std::max(1, after - before);
    };
    int best = lo;
    for (int i = lo + 1; i <= hi; ++i) {
        if (curvature(i) > curvature(best))
            best = i;
    }
    return best;
}

// Debski et al., "Stability of cardiac impedance measures: aortic opening (B-point) detection
// and scoring", Biol. Psychol. 36 (1993) 63-74: walking back from C, the first reversal of the
// second derivative of Z (the slope of dZ/dt); without one, the peak of the third derivative.
std::optional<int> debskiB(const IcgSignals& icg, int r, int c) {
    for (int i = c - 1; i > r; --i) {
        if (at(icg.slope, i) <= 0.f)
            return i;
    }
    return greatestCurvature(icg, r + 1, c - 1);
}

// The default: the onset of the steep upstroke to C, the point the guidelines describe (Sherwood
// et al. 1990; Lababidi et al., "The first derivative thoracic impedance cardiogram",
// Circulation 41 (1970) 651-658), found where it ends as a notch, a foot or a shoulder. Walking
// back from the steepest point of the upstroke: the first point where the slope has fallen to
// 5 % of its steepest (a notch or a foot), or the first shoulder: a local minimum of the slope
// below half the steepest after which, further back, the slope rises again by a tenth of the
// steepest. A slow rise before the shoulder, and any dip before that, belong to the pre-ejection
// period (atrial and isovolumic events), not to ejection; the tenth keeps the ripple of a noisy
// slope from making shoulders. Where the point so found starts a slow ramp, a rise at under 25 %
// of the steepest slope for 20 ms or more, B is where the ramp turns steep: the ventricle's
// isovolumic contraction (some 20-60 ms) moves dZ/dt slowly, ejection fast.
constexpr double kShoulderBelow = 0.5;
constexpr double kShoulderRebound = 0.1;
constexpr double kRampBelow = 0.25;
constexpr double kRampMinMs = 20.0;

// The start of the steep upstroke's last stretch below `fraction` of its steepest slope `top`,
// walking back from `steepest` to `foot`.
int rampEnd(const IcgSignals& icg, int foot, int steepest, double top) {
    int i = steepest;
    while (i > foot && at(icg.slope, i) > kRampBelow * top)
        --i;
    return i;
}

std::optional<int> footOrShoulder(const IcgSignals& icg, int from, int steepest, double top) {
    int flattest = steepest;
    for (int i = steepest; i >= from; --i) {
        const double slope = at(icg.slope, i);
        if (slope <= kUpstrokeOnsetSlope * top)
            return i;
        if (slope < at(icg.slope, flattest))
            flattest = i;
        if (at(icg.slope, flattest) <= kShoulderBelow * top &&
            slope >= at(icg.slope, flattest) + kShoulderRebound * top)
            return flattest;
    }
    return flattest;
}

std::optional<int> steepOnsetB(const IcgSignals& icg, int from, int c, double rateHz,
                               double steepestBeforeCMs) {
    int steepest =
        std::max(from, c - static_cast<int>(std::lround(steepestBeforeCMs * rateHz / 1000.0)));
    while (steepest > from && at(icg.slope, steepest - 1) >= at(icg.slope, steepest))
        --steepest;
    const double top = at(icg.slope, steepest);
    if (steepest <= from || !(top > 0.0))
        return std::nullopt;
    const std::optional<int> foot = footOrShoulder(icg, from, steepest, top);
    if (!foot)
        return std::nullopt;
    const int turn = rampEnd(icg, *foot, steepest, top);
    return turn - *foot >= samplesFor(kRampMinMs, rateHz) ? turn : *foot;
}

std::optional<int> inside(int b, int r, int c) {
    return b > r && b < c ? std::optional<int>(b) : std::nullopt;
}

}  // namespace

const std::vector<std::string>& bRuleNames() {
    static const std::vector<std::string> names{"steep-onset", "upstroke",   "drost2022",
                                                "debski1993",  "lozano2007", "arbol2017-d2",
                                                "arbol2017-d3"};
    return names;
}

std::optional<BRule> bRuleNamed(const std::string& name) {
    const std::vector<std::string>& names = bRuleNames();
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end())
        return std::nullopt;
    return static_cast<BRule>(found - names.begin());
}

const std::string& nameOf(BRule rule) {
    return bRuleNames()[static_cast<std::size_t>(rule)];
}

std::optional<int> findB(BRule rule, const IcgSignals& icg, int r, int c, double rateHz,
                         double steepestBeforeCMs) {
    if (c - r < 3)
        return std::nullopt;
    const auto before = [&](double ms) { return std::max(r + 1, c - samplesFor(ms, rateHz)); };
    const auto after = [&](double ms) { return r + samplesFor(ms, rateHz); };
    switch (rule) {
        case BRule::kUpstroke:
            return upstrokeB(icg, after(kUpstrokeFromMs), after(kUpstrokeToMs), c);
        case BRule::kDrost2022:
            return drostB(icg, before(kDrostChordMs), c);
        case BRule::kDebski1993:
            return debskiB(icg, r, c);
        case BRule::kLozano2007: {
            const double rcMs = (c - r) * 1000.0 / rateHz;
            const double rbMs =
                kLozanoLinear * rcMs + kLozanoSquare * rcMs * rcMs + kLozanoOffsetMs;
            return inside(r + static_cast<int>(std::lround(rbMs * rateHz / 1000.0)), r, c);
        }
        case BRule::kArbol2017D2:
            return extremeAt(icg.slope, before(kArbolD2WindowMs), c - 1, -1);
        case BRule::kArbol2017D3:
            return greatestCurvature(icg, before(kArbolD3WindowMs), c - 1);
        case BRule::kSteepOnset:
            // From R + 35 ms, the shortest R-to-B time, as for the upstroke rule. The Q-wave
            // onset lies before R, so it could never bound the search later.
            return steepOnsetB(icg, after(kUpstrokeFromMs), c, rateHz, steepestBeforeCMs);
    }
    return std::nullopt;
}

std::string bRuleNamesText() {
    return joinedText(bRuleNames(), ", ");
}

std::string unknownBRuleText(const std::string& name) {
    return "unknown B rule " + name + " (one of " + bRuleNamesText() + ")";
}

}  // namespace examview
