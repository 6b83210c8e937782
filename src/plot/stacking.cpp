#include "plot/stacking.h"

#include <algorithm>
#include <cstdlib>

namespace examview {

std::int16_t ChannelMin(const Channel& channel) {
    return *std::min_element(channel.samples.begin(), channel.samples.end());
}

std::int16_t ChannelMax(const Channel& channel) {
    return *std::max_element(channel.samples.begin(), channel.samples.end());
}

namespace {

// The band of a channel: |max| + |min|, in 32 bits so that |-32768| is 32768.
std::int32_t band(const Channel& channel) {
    return std::abs(static_cast<std::int32_t>(ChannelMax(channel))) +
           std::abs(static_cast<std::int32_t>(ChannelMin(channel)));
}

std::int32_t absMin(const Channel& channel) {
    return std::abs(static_cast<std::int32_t>(ChannelMin(channel)));
}

}  // namespace

Stacking computeStacking(const ExamRecord& record) {
    const std::int32_t band1 = band(record.Channel1);
    const std::int32_t band2 = band(record.Channel2);
    const std::int32_t band3 = band(record.Channel3);
    Stacking stacking;
    stacking.TotalSpan = band1 + band3 + band2;
    stacking.Channel2Offset = band1 + absMin(record.Channel2);
    stacking.Channel3Offset = band1 + band2 + absMin(record.Channel3);
    return stacking;
}

}  // namespace examview
