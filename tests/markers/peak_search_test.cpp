#include "markers/peak_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "markers/thresholds.h"
#include "record_builder.h"

namespace examview {
namespace {

using testing::RecordBuilder;

// A channel that is 0 but for the samples named.
Channel channelWith(std::initializer_list<std::pair<int, std::int16_t>> samples) {
    RecordBuilder builder;
    for (const auto& [k, value] : samples) {
        builder.sample(1, k, value);
    }
    return builder.record().Channel1;
}

std::vector<std::int32_t> rPeaks(const Channel& channel) {
    std::vector<std::int32_t> positions;
    forEachRPeak(channel, detectionThreshold(channel),
                 [&](const Peak& peak) { positions.push_back(peak.position); });
    return positions;
}

std::vector<std::int32_t> mPeaks(const Channel& channel) {
    std::vector<std::int32_t> positions;
    forEachMPeak(channel, detectionThreshold(channel),
                 [&](const Peak& peak) { positions.push_back(peak.position); });
    return positions;
}

using Positions = std::vector<std::int32_t>;

TEST(PeakSearchTest, RPeaks) {
    const struct {
        const char* what;
        Channel channel;
        Positions peaks;
    } cases[] = {
        {"one pulse", channelWith({{10, 60}, {11, 100}, {12, 60}}), {11}},
        {"flat top: the first", channelWith({{10, 100}, {11, 100}, {12, 100}}), {10}},
        {"two pulses: 10 twice", channelWith({{10, 100}, {20, 100}}), {10, 10, 20}},
        {"rise through T", channelWith({{10, 80}, {21, 60}, {22, 120}}), {10, 22}},
        {"hidden behind larger",
         channelWith({{5, 130}, {10, 110}, {21, 65}, {22, 100}}),
         {5, 5, 5, 10, 10}},
        {"a pulse at sample 1 has no rise", channelWith({{1, 100}, {10, 100}}), {10}},
        {"on T is no R", channelWith({{10, 50}, {11, 100}, {12, 50}}), {}},
        {"a fall through T is no downward crossing", channelWith({{10, 100}, {11, 50}}), {}},
        {"all equal", channelWith({}), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rPeaks(c.channel), c.peaks) << c.what;
    }
    // A pulse still above the threshold at sample 1001.
    RecordBuilder tail;
    for (int k = 990; k <= 1001; ++k) {
        tail.sample(1, k, 100);
    }
    EXPECT_EQ(rPeaks(tail.record().Channel1), Positions{});
}

TEST(PeakSearchTest, MPeaks) {
    const struct {
        const char* what;
        Channel channel;
        Positions peaks;
    } cases[] = {
        {"one pulse", channelWith({{10, 60}, {11, 100}, {12, 60}}), {11}},
        {"on T counts", channelWith({{10, 50}, {11, 100}, {12, 50}}), {11}},
        {"first of equals",
         channelWith({{100, 200}, {101, 300}, {102, 200}, {400, 250}, {401, 250}}),
         {101, 400}},
        {"one per pulse", channelWith({{10, 100}, {20, 100}}), {10, 20}},
        {"a pulse at sample 1 has no rise", channelWith({{1, 100}, {10, 100}}), {10}},
        {"all equal", channelWith({}), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mPeaks(c.channel), c.peaks) << c.what;
    }
}

TEST(PeakSearchTest, PeaksCarryTheirValues) {
    const Channel channel = channelWith({{10, 60}, {11, -3}, {30, 100}, {31, 80}});
    std::vector<Peak> found;
    forEachMPeak(channel, 50, [&](const Peak& peak) { found.push_back(peak); });
    EXPECT_EQ(found, (std::vector<Peak>{{10, 60}, {30, 100}}));
}

TEST(PeakSearchTest, ReadsNoSampleBeyond1001) {
    // A crossing at sample 1000 has no stretch to scan; samples after 1001 never count.
    const Channel channel = channelWith({{1001, 100}, {1002, 0}, {5000, 100}});
    EXPECT_EQ(rPeaks(channel), Positions{});
    EXPECT_EQ(mPeaks(channel), Positions{});
}

}  // namespace
}  // namespace examview
