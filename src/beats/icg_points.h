#pragma once

#include <optional>
#include <vector>

#include "beats/beat_options.h"
#include "beats/low_pass.h"
#include "beats/signal_filters.h"
#include "beats/wave_template.h"

namespace examview {

// The level is dZ/dt through the conditioning low-pass and then a 20 ms moving mean, its slope a
// central difference over 4 ms on each side: enough to keep the slope of a raw recording usable,
// little enough not to move a point by more than a sample. The low-pass, an order-4 Butterworth
// at 40 Hz run both ways (low_pass.h), does not replace the moving mean but takes away what the
// mean's side lobes let through: white noise above the band of dZ/dt and mains hum, which its
// derivative would magnify; alone, the moving mean's first zero (50 Hz) is all it removes well.
// Lower cut-offs take more noise away but move B on the shared recordings (35 Hz: one person's B
// by 1.8 ms at 500 Hz).
constexpr double kIcgConditioningHz = 40.0;
constexpr double kIcgSmoothingMs = 20.0;
constexpr double kIcgDifferenceMs = 4.0;
// A stretch of dZ/dt held at one value for 20 ms or more is no signal but a recorder that stopped
// following it (a dropout, an amplifier at its limit): with its noise, a recorded dZ/dt moves
// within a few ms, and on the upstroke by many counts per ms. The conditioning bridges such a
// stretch by a straight line, so that its flat top and the jump after it make no foot of an
// upstroke.
constexpr double kHeldMs = 20.0;

// The impedance cardiogram dZ/dt, smoothed, with the derivative the point rules look at. Single
// precision is plenty for 16-bit samples and keeps the whole record's signals small.
struct IcgSignals {
    std::vector<float> raw;          // dZ/dt as recorded
    std::vector<float> conditioned;  // dZ/dt, held stretches bridged, through the low-pass
    std::vector<float> level;        // the conditioned dZ/dt, smoothed
    std::vector<float> slope;        // its derivative, per sample
    int differenceStep = 1;          // samples on each side of the slope's central difference
};

// `Samples` is a channel's samples or a vector of values.
template <typename Samples>
IcgSignals prepareIcg(const Samples& dzdt, double rateHz) {
    IcgSignals icg;
    icg.raw.assign(dzdt.begin(), dzdt.end());
    icg.conditioned = icg.raw;
    bridgeHeldStretches(icg.conditioned, samplesFor(kHeldMs, rateHz));
    icg.conditioned = lowPassZeroPhase(icg.conditioned, kIcgConditioningHz, rateHz);
    centredMovingAverage(icg.conditioned, samplesFor(kIcgSmoothingMs, rateHz) / 2, icg.level);
    icg.differenceStep = samplesFor(kIcgDifferenceMs, rateHz);
    centralDifference(icg.level, icg.differenceStep, icg.slope);
    return icg;
}

// The points of one beat as 0-based sample indices of the signals.
struct IcgPoints {
    std::optional<int> b;
    std::optional<int> bTangent;
    std::optional<int> c;
    std::optional<int> x;
    bool cutShort = false;  // a point is missing because `end` cut its search window
};

// What the record's averaged beat tells of a beat's points: its upstroke to C and its trough at X,
// which a noisy beat's B and X are found by, and where it has X, ms after R, near which a beat's
// own X is looked for first.
struct ExpectedPoints {
    std::optional<WaveTemplate> upstroke;
    std::optional<WaveTemplate> trough;
    std::optional<double> xMs;
};

// The noise of dZ/dt before B against the rise from B to C (0-based `b` and `c`): the RMS over
// the 100 ms before B of the recorded dZ/dt less its smoothed level, each sample's less the same
// 100 ms earlier (over the square root of 2, so that random noise keeps its RMS), over the
// smoothed level's rise from B to C. Infinite where there is no rise.
double noiseOverRise(const IcgSignals& icg, int b, int c, double rateHz);

// The points of the beat whose R is at `r`; `end` is the first sample that no longer belongs to
// the beat (the next R, or the end of the signal), `rrMs` the beat's cycle length; B by the
// options' rule.
IcgPoints findIcgPoints(const IcgSignals& icg, int r, int end, double rrMs, double rateHz,
                        const BeatOptions& options, const ExpectedPoints& expected = {});

}  // namespace examview
