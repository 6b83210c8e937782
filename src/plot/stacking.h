#pragma once

#include <cstdint>

#include "exam/exam_record.h"

namespace examview {

std::int16_t ChannelMin(const Channel& channel);
std::int16_t ChannelMax(const Channel& channel);

// The value range of the plot and the lifts of channels 2 and 3, which stack the three channels
// one above the other. Exact 32-bit sums: an examination whose extremes add up beyond 16 bits
// still stacks correctly.
struct Stacking {
    std::int32_t TotalSpan = 0;
    std::int32_t Channel2Offset = 0;
    std::int32_t Channel3Offset = 0;

    bool operator==(const Stacking& other) const {
        return TotalSpan == other.TotalSpan && Channel2Offset == other.Channel2Offset &&
               Channel3Offset == other.Channel3Offset;
    }
};

Stacking computeStacking(const ExamRecord& record);

}  // namespace examview
