#include "beats/low_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace examview {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<float> sine(double hz, double rateHz, int n) {
    std::vector<float> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        x[static_cast<std::size_t>(i)] =
            static_cast<float>(1000.0 * std::sin(2.0 * kPi * hz * i / rateHz));
    return x;
}

// The largest value over the middle half, away from the ends.
double middleAmplitude(const std::vector<float>& x) {
    double top = 0.0;
    for (std::size_t i = x.size() / 4; i < 3 * x.size() / 4; ++i)
        top = std::max(top, std::fabs(static_cast<double>(x[i])));
    return top;
}

// The order-4 Butterworth run both ways: the band of dZ/dt passes, half the amplitude at the
// cut-off, and hum and noise far above it fall by the square of the filter's 24 dB per octave, at
// every rate.
TEST(LowPassTest, PassesTheBandHalvesTheCutOffAndStopsWhatLiesAbove) {
    for (const double rateHz : {250.0, 500.0, 1000.0, 2000.0}) {
        SCOPED_TRACE(rateHz);
        const auto gain = [&](double hz) {
            return middleAmplitude(lowPassZeroPhase(sine(hz, rateHz, 7000), 40.0, rateHz)) / 1000.0;
        };
        EXPECT_NEAR(gain(5.0), 1.0, 0.01);
        EXPECT_GT(gain(20.0), 0.99);
        EXPECT_NEAR(gain(40.0), 0.5, 0.02);
        // (40 / 100)^8 = 6.6e-4.
        EXPECT_LT(gain(100.0), 1.5e-3);
    }
}

// Zero phase: a symmetric pulse keeps its peak on its sample; a constant, even at the ends, stays.
TEST(LowPassTest, MovesNoPeakAndKeepsAConstant) {
    std::vector<float> pulse(3000, 0.0f);
    for (int i = -60; i <= 60; ++i)
        pulse[static_cast<std::size_t>(1700 + i)] = static_cast<float>(60 - std::abs(i));
    const std::vector<float> out = lowPassZeroPhase(pulse, 40.0, 1000.0);
    EXPECT_EQ(std::max_element(out.begin(), out.end()) - out.begin(), 1700);
    const std::vector<float> flat = lowPassZeroPhase(std::vector<float>(500, 123.0f), 40.0, 1000.0);
    for (const float v : flat)
        ASSERT_NEAR(v, 123.0f, 1e-3f);
}

// The signal runs in two halves side by side, the second from a run-in: a recording and its first
// part give the same values away from the part's end, wherever each is split.
TEST(LowPassTest, TheHalvesJoinWithoutASeam) {
    std::mt19937 random(3);
    std::normal_distribution<double> gauss(0.0, 500.0);
    std::vector<float> whole(7000);
    for (float& v : whole)
        v = static_cast<float>(gauss(random));
    const std::vector<float> part(whole.begin(), whole.begin() + 2000);
    const std::vector<float> a = lowPassZeroPhase(whole, 40.0, 1000.0);
    const std::vector<float> b = lowPassZeroPhase(part, 40.0, 1000.0);
    for (std::size_t i = 0; i < 1500; ++i)
        ASSERT_NEAR(a[i], b[i], 1e-2) << i;
}

// At a cut-off of 0.45 of the rate or above the filter would pass all the recording holds.
TEST(LowPassTest, ACutOffNearTheRateLeavesTheSignal) {
    const std::vector<float> x = sine(30.0, 80.0, 100);
    EXPECT_EQ(lowPassZeroPhase(x, 40.0, 80.0), x);
    EXPECT_EQ(lowPassZeroPhase({5.0f}, 40.0, 1000.0), std::vector<float>{5.0f});
}

}  // namespace
}  // namespace examview
