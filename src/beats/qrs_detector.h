#pragma once

#include <vector>

#include "exam/exam_record.h"

namespace examview {

// The R peaks of an ECG sampled at `rateHz`, as 0-based sample indices in time order. Works on
// either polarity of the lead: R is the extreme of the side on which the record's QRS complexes
// are largest.
std::vector<int> detectRPeaks(const Channel& ecg, double rateHz);

}  // namespace examview
