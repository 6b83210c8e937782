#pragma once

#include <optional>

#include "beats/beat_options.h"
#include "beats/icg_points.h"

namespace examview {

// How far a beat's B may be trusted, each part from 0 (no doubt) to 1.
struct DoubtParts {
    double rules = 0.0;       // the rule's B against a second rule's, beyond their usual gap
    double average = 0.0;     // the beat's R-to-B time against the averaged beat's
    double neighbours = 0.0;  // the beat's R-to-B time against its neighbours' median
    double noise = 0.0;       // the noise of dZ/dt before B against the rise from B to C
};

// What a beat's B is held against; what is not known leaves its part at 0.
struct DoubtReferences {
    std::optional<double> ruleGapMs;       // the second rule's B less the beat's B
    std::optional<double> usualRuleGapMs;  // the median of that gap over the record's beats
    std::optional<double> averageRbMs;     // the averaged beat's R-to-B time
    std::optional<double> neighboursRbMs;  // the median of the neighbours' R-to-B times
};

// B by the second rule, which sees B otherwise than `rule` does: the chord to C (Drost et al.
// 2022) for every rule but that one, and the default's onset of the steep upstroke for it.
std::optional<int> secondRuleB(const IcgSignals& icg, BRule rule, int r, int c, double rateHz);

// The parts for the beat whose R, B and C are at `r`, `b` and `c` (0-based).
DoubtParts doubtParts(const IcgSignals& icg, int r, int b, int c, double rateHz,
                      const DoubtReferences& references);

// The parts as one doubt in 0..1: their mean, so that each estimate that disagrees adds to it
// and no one part alone makes it whole.
double doubtOf(const DoubtParts& parts);

}  // namespace examview
