#pragma once

#include <vector>

namespace examview {

// The R peaks of an ECG sampled at `rateHz`, as 0-based sample indices in time order. Works on
// either polarity of the lead: R is the extreme of the side on which the record's QRS complexes
// are largest.
std::vector<int> detectRPeaks(const std::vector<double>& ecg, double rateHz);

}  // namespace examview
