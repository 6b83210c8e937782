#include "beats/rate_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "beats/beat_analysis.h"
#include "exam/exam_file.h"

namespace examview {
namespace {

TEST(RateCheckTest, TheQrsWidthAndTheRrNameTheRateOneStepAcrossTheirLimits) {
    const struct {
        double widthMs;
        double rrMs;
        std::optional<double> likelyHz;  // at 1000 Hz
    } cases[] = {
        {60.0, 800.0, std::nullopt},
        {59.9, 800.0, 500.0},
        {120.0, 800.0, std::nullopt},
        {120.1, 800.0, 2000.0},
        // The RR out of its range, where halving or doubling brings the width to its limit.
        {120.0, 2000.0, std::nullopt},
        {120.0, 2000.1, 2000.0},
        {60.0, 300.0, std::nullopt},
        {60.0, 299.9, 500.0},
        // A width that 1/2 and 1/4 both bring to an end of its range: the factor that brings the
        // RR into range, else the one that brings it nearer the middle of its range.
        {30.0, 1000.0, 500.0},
        {30.0, 150.0, 250.0},
        {30.0, 149.9, 250.0},
        // Twice and four times an RR of 273.86 ms lie as far from the middle, 774.6 ms.
        {30.0, 273.8, 250.0},
        {30.0, 273.9, 500.0},
        {15.0, 200.0, 250.0},
        {400.0, 3200.0, 4000.0},
        // The RR, where none brings it into range, does not stop the width's factor.
        {40.0, 5000.0, 500.0},
        // No factor brings the width into range: the rate may be off, but by none of them.
        {1000.0, 800.0, std::nullopt},
        {90.0, 2500.0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.widthMs << " ms, RR " << c.rrMs << " ms");
        EXPECT_EQ(likelyRateHz(c.widthMs, c.rrMs, 1000.0), c.likelyHz);
    }
}

// The QRS of samples/ (Q, R and S waves 8 to 9 ms wide, about 75 ms in all) every 800 ms.
Channel qrsEvery800Ms(double rateHz, std::vector<int>& rPeaks) {
    Channel ecg;
    const auto gauss = [](double t, double centre, double width) {
        const double u = (t - centre) / width;
        return std::exp(-0.5 * u * u);
    };
    for (int i = 0; i < kSamplesPerChannel; ++i) {
        const double phase = std::fmod(i / rateHz, 0.8);
        ecg.samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(
            std::lround(-80 * gauss(phase, 0.21, 0.008) + 900 * gauss(phase, 0.23, 0.009) -
                        220 * gauss(phase, 0.25, 0.009)));
    }
    rPeaks.clear();
    for (double r = 0.23; r * rateHz < kSamplesPerChannel; r += 0.8)
        rPeaks.push_back(static_cast<int>(std::lround(r * rateHz)));
    return ecg;
}

TEST(RateCheckTest, TheQrsWidthIsTheSameAtEveryRateItWasRecordedAt) {
    std::vector<double> widths;
    for (const double rateHz : {250.0, 500.0, 1000.0, 2000.0}) {
        std::vector<int> peaks;
        const Channel ecg = qrsEvery800Ms(rateHz, peaks);
        const std::optional<double> width = medianQrsWidthMs(ecg, peaks, rateHz);
        ASSERT_TRUE(width) << rateHz;
        EXPECT_NEAR(*width, 75.0, 8.0) << rateHz;
        EXPECT_EQ(checkRate(ecg, peaks, static_cast<int>(peaks.size()), rateHz), std::nullopt);
        // Read at twice and half its rate, it says its own.
        const std::optional<RateWarning> twice =
            checkRate(ecg, peaks, static_cast<int>(peaks.size()), 2 * rateHz);
        ASSERT_TRUE(twice && twice->likelyRateHz) << rateHz;
        EXPECT_EQ(*twice->likelyRateHz, rateHz);
        const std::optional<RateWarning> half = checkRate(ecg, peaks, 0, rateHz / 2);
        ASSERT_TRUE(half && half->likelyRateHz) << rateHz;
        EXPECT_EQ(*half->likelyRateHz, rateHz);
    }
}

// Complexes every 96 samples at 125 Hz, where 8 ms smooth nothing: a ramp of `rampSlope` per
// sample over the 5 samples on each side of a steep wave of 1000 per sample; and a one-sample
// bump of 1000 at `bumpAfterR` after each R (none for 0). The R peaks go to `rPeaks`.
Channel rampedComplexes(int rampSlope, int bumpAfterR, std::vector<int>& rPeaks) {
    Channel ecg;
    rPeaks.clear();
    for (int r = 50; r + 50 < kSamplesPerChannel; r += 96) {
        rPeaks.push_back(r);
        for (int k = -10; k <= 10; ++k) {
            const int away = 10 - std::abs(k);  // 0 at the ends, 10 at R
            const int value = away <= 5 ? rampSlope * away : 5 * rampSlope + 1000 * (away - 5);
            ecg.samples[static_cast<std::size_t>(r + k)] = static_cast<std::int16_t>(value);
        }
        if (bumpAfterR > 0)
            ecg.samples[static_cast<std::size_t>(r + bumpAfterR)] = 1000;
    }
    return ecg;
}

// The steep stretch: where the slope reaches 30 % of the steepest, within an eighth of the RR
// (12 of 96 samples) of R; at 125 Hz a sample is 8 ms, and the width twice the stretch.
TEST(RateCheckTest, TheSteepStretchEndsAtItsFractionAndItsReach) {
    std::vector<int> peaks;
    // The ramps' slope of 300 is 30 % of 1000: they count, from 9 samples before R to 9 after.
    EXPECT_EQ(medianQrsWidthMs(rampedComplexes(300, 0, peaks), peaks, 125.0), 2 * 18 * 8.0);
    // At 299 they do not: the stretch runs from the first slope of the steep wave, 5 samples
    // before R (half the ramp's and half the wave's), to 5 after.
    EXPECT_EQ(medianQrsWidthMs(rampedComplexes(299, 0, peaks), peaks, 125.0), 2 * 10 * 8.0);
    // A bump 13 samples after R rises at 12, the reach's end, and counts; one at 14 does not.
    EXPECT_EQ(medianQrsWidthMs(rampedComplexes(299, 13, peaks), peaks, 125.0), 2 * 17 * 8.0);
    EXPECT_EQ(medianQrsWidthMs(rampedComplexes(299, 14, peaks), peaks, 125.0), 2 * 10 * 8.0);
}

TEST(RateCheckTest, TooFewBeatsWarnOnlyWhereTheComplexesDoNotShowTheRate) {
    std::vector<int> peaks;
    const Channel ecg = qrsEvery800Ms(1000.0, peaks);
    // Every beat rejected at the rate the complexes show: the rate is not what to check.
    EXPECT_EQ(checkRate(ecg, peaks, 0, 1000.0), std::nullopt);
    const std::optional<RateWarning> none = checkRate(Channel{}, {}, 0, 1000.0);
    ASSERT_TRUE(none);
    EXPECT_EQ(rateWarningText(*none),
              "no beat is accepted at 1000 Hz, and the QRS complexes do not show that rate: "
              "check that the record was taken at 1000 Hz");
    const std::optional<RateWarning> one = checkRate(ecg, {peaks[0]}, 1, 1000.0);
    ASSERT_TRUE(one);
    EXPECT_EQ(rateWarningText(*one),
              "only one beat is found at 1000 Hz, and the QRS complexes do not show that rate: "
              "check that the record was taken at 1000 Hz");
    EXPECT_EQ(checkRate(ecg, {peaks[0], peaks[1]}, 2, 1000.0), std::nullopt);
}

// Real recordings, read at their rate and at 2, 1/2, 4 and 1/4 times it: only their own rate is
// quiet, and every other names theirs.
TEST(RateCheckTest, RealRecordingsReadAtAWrongRateNameTheirOwn) {
    for (const auto& [file, rateHz] :
         {std::pair{"ea_1_n.dat", 1000.0}, std::pair{"ea_2_n.dat", 1000.0},
          std::pair{"vp1_0.dat", 500.0}}) {
        const ExamRecord record = readExamFile(std::string(EXAMVIEW_BEATS_DATA_DIR "/") + file);
        EXPECT_EQ(analyzeBeats(record, rateHz).summary.rateWarning, std::nullopt) << file;
        for (const double factor : {2.0, 0.5, 4.0, 0.25}) {
            SCOPED_TRACE(::testing::Message() << file << " at " << factor * rateHz << " Hz");
            const std::optional<RateWarning> warning =
                analyzeBeats(record, factor * rateHz).summary.rateWarning;
            ASSERT_TRUE(warning && warning->likelyRateHz);
            EXPECT_EQ(*warning->likelyRateHz, rateHz);
        }
    }
}

TEST(RateCheckTest, TheWarningNamesTheRatesAndWhatShowsThem) {
    // A 500 Hz recording read at 1000 Hz: 13 of 18 beats accepted, at a heart rate of 155.
    const ExamRecord record = readExamFile(EXAMVIEW_BEATS_DATA_DIR "/vp1_0.dat");
    const BeatAnalysis analysis = analyzeBeats(record, 1000.0);
    ASSERT_TRUE(analysis.summary.rateWarning);
    EXPECT_EQ(rateWarningText(*analysis.summary.rateWarning),
              "the beats look recorded at about 500 Hz, not 1000 Hz (QRS 42 ms, RR 382 ms at "
              "1000 Hz)");
}

}  // namespace
}  // namespace examview
