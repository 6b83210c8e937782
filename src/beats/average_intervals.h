#pragma once

#include <optional>

#include "beats/beat_analysis.h"

namespace examview {

// The averaged beat's PEP (Q to B) and LVET (B to X) in ms from its points in samples, all three
// counted from one origin (the window's first sample, or R): each empty without both its points.
// The found points and the points a user corrected give them alike.
void setAverageIntervals(AveragedBeat& average, std::optional<int> q, std::optional<int> b,
                         std::optional<int> x);

}  // namespace examview
