#include "beats/beat_doubt.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "beats/b_rules.h"
#include "beats/signal_filters.h"

namespace examview {

namespace {

// Two estimates of B that differ by 20 ms, twice the error that counts as a miss and four times
// the 5 ms to which B is read by hand, leave B wholly in doubt.
constexpr double kFullDoubtMs = 20.0;
// Noise before B (noiseOverRise) whose RMS is a quarter of the rise from B to C swings (by two
// RMS either way) over the whole rise, and so hides the notch or foot that marks B.
constexpr double kFullDoubtNoise = 0.25;

double part(double value, double full) {
    return std::isfinite(value) ? std::clamp(value / full, 0.0, 1.0) : 1.0;
}

double msPart(std::optional<double> a, std::optional<double> b) {
    return a && b ? part(std::fabs(*a - *b), kFullDoubtMs) : 0.0;
}

}  // namespace

std::optional<int> secondRuleB(const IcgSignals& icg, BRule rule, int r, int c, double rateHz) {
    return findB(rule == BRule::kDrost2022 ? BRule::kSteepOnset : BRule::kDrost2022, icg, r, c,
                 rateHz);
}

DoubtParts doubtParts(const IcgSignals& icg, int r, int b, int c, double rateHz,
                      const DoubtReferences& references) {
    DoubtParts parts;
    const double rbMs = (b - r) * 1000.0 / rateHz;
    // The two rules part by a like gap on every beat of one shape of upstroke; only a gap that
    // differs from the record's usual one tells of a B the rules read otherwise.
    parts.rules = msPart(references.ruleGapMs, references.usualRuleGapMs);
    parts.average = msPart(rbMs, references.averageRbMs);
    parts.neighbours = msPart(rbMs, references.neighboursRbMs);
    parts.noise = part(noiseOverRise(icg, b, c, rateHz), kFullDoubtNoise);
    return parts;
}

double doubtOf(const DoubtParts& parts) {
    return (parts.rules + parts.average + parts.neighbours + parts.noise) / 4.0;
}

}  // namespace examview
