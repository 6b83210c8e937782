#pragma once

#include <cstdint>
#include <functional>

#include "exam/exam_record.h"

namespace examview {

struct Peak {
    std::int32_t position = 0;  // sample number, 2 to 1000
    std::int16_t value = 0;

    bool operator==(const Peak& other) const {
        return position == other.position && value == other.value;
    }
};

using PeakVisitor = std::function<void(const Peak&)>;

// The R peaks of samples 1 to 1001 in the order they are marked. Each upward crossing (strictly
// below, then strictly above the threshold) yields a peak at every later downward crossing: the
// first largest sample of the widening stretch. So one peak may come more than once.
void forEachRPeak(const Channel& channel, std::int32_t threshold, const PeakVisitor& visit);

// The M peaks of samples 1 to 1001, in increasing position: one per pulse that rises to the
// threshold (at or above it) and falls below it again.
void forEachMPeak(const Channel& channel, std::int32_t threshold, const PeakVisitor& visit);

}  // namespace examview
