#include "plot/stacking.h"

#include <gtest/gtest.h>

#include "record_builder.h"

namespace examview {
namespace {

using testing::RecordBuilder;

// Channel c from lo to hi, its other samples between.
RecordBuilder& withRange(RecordBuilder& builder, int channel, std::int16_t lo, std::int16_t hi,
                         int loAt = 30, int hiAt = 40) {
    return builder.fill(channel, static_cast<std::int16_t>(lo / 2 + hi / 2))
        .sample(channel, loAt, lo)
        .sample(channel, hiAt, hi);
}

TEST(StackingTest, ExtremesCoverAllSevenThousandSamples) {
    RecordBuilder builder;
    builder.sample(1, 1, 5).sample(1, 5000, 900).sample(1, 7000, -300);
    EXPECT_EQ(ChannelMax(builder.record().Channel1), 900);
    EXPECT_EQ(ChannelMin(builder.record().Channel1), -300);
    // All of one sign: the extremes are the channel's own, not 0.
    builder.fill(2, 50).sample(2, 3, 300);
    EXPECT_EQ(ChannelMin(builder.record().Channel2), 50);
}

TEST(StackingTest, StacksTheChannels) {
    const struct {
        std::int16_t lo1, hi1, lo2, hi2, lo3, hi3;
        Stacking expected;
    } cases[] = {
        {-200, 800, -100, 300, -50, 150, {1600, 1100, 1450}},
        {-200, 800, 50, 300, -50, 150, {1550, 1050, 1400}},  // channel 2 all positive
        {0, 0, 0, 0, 0, 0, {0, 0, 0}},
        // Beyond 16 bits: exact sums instead of wrapped ones.
        {-32768, 32767, -32768, 32767, -32768, 32767, {196605, 98303, 163838}},
    };
    for (const auto& c : cases) {
        RecordBuilder builder;
        withRange(builder, 1, c.lo1, c.hi1);
        withRange(builder, 2, c.lo2, c.hi2);
        withRange(builder, 3, c.lo3, c.hi3);
        EXPECT_EQ(computeStacking(builder.record()), c.expected)
            << c.lo1 << ".." << c.hi1 << " " << c.lo2 << ".." << c.hi2;
    }
}

TEST(StackingTest, UndrawnSampleStillSetsTheScale) {
    RecordBuilder builder;
    withRange(builder, 1, -200, 800);
    const Stacking before = computeStacking(builder.record());
    builder.sample(1, 5000, 2000);
    EXPECT_EQ(computeStacking(builder.record()).TotalSpan, before.TotalSpan + 1200);
}

}  // namespace
}  // namespace examview
