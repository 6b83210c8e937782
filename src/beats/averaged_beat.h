#pragma once

#include <vector>

#include "beats/beat_analysis.h"
#include "beats/beat_options.h"

namespace examview {

// The accepted beats (0-based R indices into the channels) aligned on R and averaged over
// 150 ms before R to 85 % of `cycleMs` after it, with the points found on the average. A beat
// whose window leaves the record is left out.
AveragedBeat averageBeats(const std::vector<int>& rIndices, const Channel& ecg, const Channel& icg,
                          double cycleMs, double rateHz, const BeatOptions& options);

}  // namespace examview
