#include "markers/thresholds.h"

#include <numeric>

#include "numeric/round_half_even.h"
#include "plot/stacking.h"

namespace examview {

std::int32_t detectionThreshold(const Channel& channel) {
    const std::int64_t sum =
        std::accumulate(channel.samples.begin(), channel.samples.end(), std::int64_t{0});
    const std::int64_t largest = ChannelMax(channel);
    // S / 7000 + M / 2 is exactly (S + 3500 M) / 7000.
    return static_cast<std::int32_t>(
        roundHalfEven(sum + largest * (kSamplesPerChannel / 2), kSamplesPerChannel));
}

std::int32_t Channel1Threshold(const ExamRecord& record) {
    return detectionThreshold(record.Channel1);
}

std::int32_t Channel2Threshold(const ExamRecord& record) {
    return detectionThreshold(record.Channel2);
}

}  // namespace examview
