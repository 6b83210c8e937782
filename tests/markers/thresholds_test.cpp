#include "markers/thresholds.h"

#include <gtest/gtest.h>

#include "record_builder.h"

namespace examview {
namespace {

using testing::RecordBuilder;

TEST(ThresholdsTest, MeanPlusHalfTheLargestRoundedHalfToEven) {
    const struct {
        const char* what;
        RecordBuilder channel;
        std::int32_t threshold;
    } cases[] = {
        {"one 101", RecordBuilder().sample(2, 7, 101), 51},
        {"101 and -101", RecordBuilder().sample(2, 7, 101).sample(2, 9, -101), 50},
        {"103 and -103", RecordBuilder().sample(2, 7, 103).sample(2, 9, -103), 52},
        {"all 1000", RecordBuilder().fill(2, 1000), 1500},
        {"all 7", RecordBuilder().fill(2, 7), 10},  // 10.5 to even
        {"all 5", RecordBuilder().fill(2, 5), 8},   // 7.5 to even
        {"above 16 bits", RecordBuilder().fill(2, 20000).sample(2, 4000, 30000), 35001},
        {"all zero", RecordBuilder(), 0},
        {"all -32768", RecordBuilder().fill(2, -32768), -49152},
        {"all 32767", RecordBuilder().fill(2, 32767), 49150},  // 49150.5 to even
    };
    for (const auto& c : cases) {
        const ExamRecord record = c.channel.record();
        EXPECT_EQ(Channel2Threshold(record), c.threshold) << c.what;
        EXPECT_EQ(Channel1Threshold(record), 0) << c.what;
    }
}

}  // namespace
}  // namespace examview
