#include "beats/q_onset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <random>
#include <vector>

namespace examview {
namespace {

constexpr double kPi = 3.14159265358979;

// A raised-cosine step from 0 to 1 over [from, from + lengthMs].
double rise(double tMs, double fromMs, double lengthMs) {
    if (tMs <= fromMs)
        return 0.0;
    if (tMs >= fromMs + lengthMs)
        return 1.0;
    return 0.5 - 0.5 * std::cos(kPi * (tMs - fromMs) / lengthMs);
}

struct RippleCase {
    double rateHz;
    double rippleHz;
    double qDepth;   // of R; 0: no Q wave
    double onsetMs;  // where Q lies: at the Q wave's start, or at R's upstroke
};

// One complex with R (2000) at 400 ms on a flat baseline: R rises from 370 ms, or, with a Q
// wave, the lead first falls from 350 ms to the Q wave's bottom at 365 ms. Over it a ripple of
// 16 % of R peak to peak (a lead's hum or an amplifier's ripple, 40-50 Hz, as large as a real
// lead was seen to carry) and broadband noise of +-1 % of R.
std::vector<float> complexWithRipple(const RippleCase& c) {
    const int n = static_cast<int>(std::lround(0.8 * c.rateHz));
    std::vector<float> ecg(static_cast<std::size_t>(n));
    std::mt19937 random(5);
    std::uniform_real_distribution<double> noise(-20.0, 20.0);
    for (int k = 0; k < n; ++k) {
        const double t = k * 1000.0 / c.rateHz;
        double v = 2000.0 * (rise(t, 370.0, 30.0) - rise(t, 400.0, 30.0));
        if (c.qDepth > 0)
            v -= c.qDepth * 2000.0 * (rise(t, 350.0, 15.0) - rise(t, 365.0, 15.0));
        v += 160.0 * std::sin(2.0 * kPi * c.rippleHz * t / 1000.0) + noise(random);
        ecg[static_cast<std::size_t>(k)] = static_cast<float>(v);
    }
    return ecg;
}

void PrintTo(const RippleCase& c, std::ostream* out) {
    *out << c.rateHz << " Hz, ripple " << c.rippleHz << " Hz, Q wave " << c.qDepth << " of R";
}

class QOnsetRippleTest : public ::testing::TestWithParam<RippleCase> {};

// The ripple's troughs are as deep as a small q wave, yet Q stays at the start of the complex
// at every rate: at R's own upstroke without a Q wave, before the Q wave of 30 % of R with one.
// A fall of 12 % of R, past the 10 % of R that a Q wave needs but within twice the ripple's
// 16 % peak to peak, is ripple to the reader: no Q wave.
TEST_P(QOnsetRippleTest, FindsTheStartOfTheComplexThroughRipple) {
    const RippleCase c = GetParam();
    const std::vector<float> ecg = complexWithRipple(c);
    const int r = static_cast<int>(std::lround(0.4 * c.rateHz));
    const std::optional<int> q = findQOnset(ecg, r, c.rateHz);
    ASSERT_TRUE(q);
    EXPECT_NEAR(*q * 1000.0 / c.rateHz, c.onsetMs, 6.0);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, QOnsetRippleTest,
    ::testing::Values(RippleCase{250.0, 43.0, 0.0, 370.0}, RippleCase{250.0, 50.0, 0.3, 350.0},
                      RippleCase{500.0, 43.0, 0.3, 350.0}, RippleCase{500.0, 47.0, 0.0, 370.0},
                      RippleCase{1000.0, 50.0, 0.0, 370.0}, RippleCase{1000.0, 43.0, 0.3, 350.0},
                      RippleCase{2000.0, 47.0, 0.3, 350.0}, RippleCase{2000.0, 43.0, 0.0, 370.0},
                      RippleCase{500.0, 43.0, 0.12, 370.0}, RippleCase{1000.0, 50.0, 0.12, 370.0},
                      RippleCase{250.0, 43.0, 0.12, 370.0}, RippleCase{2000.0, 47.0, 0.12, 370.0}),
    [](const auto& info) {
        const RippleCase& c = info.param;
        return std::to_string(static_cast<int>(c.rateHz)) + "Hz_ripple" +
               std::to_string(static_cast<int>(c.rippleHz)) + "Hz_q_wave" +
               std::to_string(static_cast<int>(100 * c.qDepth));
    });

}  // namespace
}  // namespace examview
