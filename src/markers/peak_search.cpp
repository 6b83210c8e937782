#include "markers/peak_search.h"

namespace examview {

namespace {

// Crossings are looked for at i = 1 to 1000, reading samples up to 1001.
constexpr int kLastCrossing = 1000;

}  // namespace

void forEachRPeak(const Channel& channel, std::int32_t threshold, const PeakVisitor& visit) {
    const auto c = [&](int k) -> std::int32_t { return channel.sampleAt(k); };
    for (int i = 1; i <= kLastCrossing; ++i) {
        if (!(c(i) < threshold && c(i + 1) > threshold)) {
            continue;
        }
        // The stretch i + 1 .. j widens with j, so its peak is a running maximum.
        Peak peak{i + 1, channel.sampleAt(i + 1)};
        for (int j = i + 1; j <= kLastCrossing; ++j) {
            if (c(j) > peak.value) {
                peak = Peak{j, channel.sampleAt(j)};
            }
            if (c(j) > threshold && c(j + 1) < threshold) {
                visit(peak);
            }
        }
    }
}

void forEachMPeak(const Channel& channel, std::int32_t threshold, const PeakVisitor& visit) {
    const auto c = [&](int k) -> std::int32_t { return channel.sampleAt(k); };
    for (int i = 1; i <= kLastCrossing; ++i) {
        if (!(c(i) < threshold && c(i + 1) >= threshold)) {
            continue;
        }
        Peak peak{i + 1, channel.sampleAt(i + 1)};
        for (int j = i + 1; j <= kLastCrossing; ++j) {
            if (c(j) > peak.value) {
                peak = Peak{j, channel.sampleAt(j)};
            }
            if (c(j) >= threshold && c(j + 1) < threshold) {
                visit(peak);
                break;
            }
        }
    }
}

}  // namespace examview
