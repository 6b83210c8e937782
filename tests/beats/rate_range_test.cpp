#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "beats/rate_range.h"

namespace examview {
namespace {

// Both ends belong to the range, the least step beyond either does not, nor does a NaN.
TEST(RateRangeTest, BothEndsAreInsideAndTheNextStepOutside) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(kRateRange.contains(0.001));
    EXPECT_TRUE(kRateRange.contains(1e6));
    EXPECT_FALSE(kRateRange.contains(std::nextafter(0.001, 0.0)));
    EXPECT_FALSE(kRateRange.contains(std::nextafter(1e6, 2e6)));
    EXPECT_FALSE(kRateRange.contains(0.0));
    EXPECT_FALSE(kRateRange.contains(nan));
}

// The message takes its ends from the range it belongs to, each in the unit that suits it.
TEST(RateRangeTest, TheMessageNamesTheEndsOfItsRange) {
    EXPECT_EQ(kRateRange.message(), "the rate must be from 0.001 Hz to 1 MHz");
    EXPECT_EQ((RateRange{250.0, 2500.0}.message()), "the rate must be from 250 Hz to 2.5 kHz");
    EXPECT_EQ((RateRange{1e3, 2e7}.message()), "the rate must be from 1 kHz to 20 MHz");
}

}  // namespace
}  // namespace examview
