#pragma once

#include <optional>

#include "beats/beat_options.h"
#include "beats/icg_points.h"

namespace examview {

// B (0-based sample index) of the beat whose R is at `r` and C at `c`, by one rule. Empty when
// the rule finds none between R and C.
// `steepestBeforeCMs` as BeatOptions holds it.
std::optional<int> findB(BRule rule, const IcgSignals& icg, int r, int c, double rateHz,
                         double steepestBeforeCMs = kSteepestBeforeCMs);

}  // namespace examview
