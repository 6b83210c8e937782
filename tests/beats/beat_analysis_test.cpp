#include "beats/beat_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>

#include "synthetic_beats.h"

namespace examview {
namespace {

using testing::SyntheticBeats;

SyntheticBeats regularBeats(double rateHz) {
    SyntheticBeats beats;
    beats.rateHz = rateHz;
    const double lengthMs = kSamplesPerChannel * 1000.0 / rateHz;
    // Regular beats at 75 /min, the last one with room for its X.
    for (double t = beats.firstRMs + 800.0; t + 700.0 < lengthMs; t += 800.0) {
        beats.rrMs.push_back(800.0);
    }
    return beats;
}

double msBetween(int sampleA, int sampleB, double rateHz) {
    return std::fabs(sampleA - sampleB) * 1000.0 / rateHz;
}

// The shapes B takes: dZ/dt falls into a notch, pauses on a plateau (a shoulder), dips early
// and then pauses on a shoulder, or rises from a flat baseline.
struct BShape {
    const char* name;
    double firstWave;
    double notchDepth;
    double earlyDipMs = 0.0;
};
void PrintTo(const BShape& shape, std::ostream* out) {
    *out << shape.name;
}

constexpr BShape kNotch{"notch", 450.0, 150.0};
constexpr BShape kPlateau{"plateau", 450.0, 0.0};
constexpr BShape kFlatFoot{"flat_foot", 0.0, 0.0};
constexpr BShape kEarlyDip{"early_dip", 450.0, 0.0, 40.0};

SyntheticBeats shapedBeats(double rateHz, const BShape& shape) {
    SyntheticBeats beats = regularBeats(rateHz);
    beats.firstWave = shape.firstWave;
    beats.notchDepth = shape.notchDepth;
    beats.earlyDipMs = shape.earlyDipMs;
    return beats;
}

class SyntheticRateTest : public ::testing::TestWithParam<std::tuple<double, BShape>> {};

// Every window of the analysis is in ms: at every rate the same beats give the same points.
TEST_P(SyntheticRateTest, FindsEveryBeatAndItsPoints) {
    const auto [rateHz, shape] = GetParam();
    SyntheticBeats beats = regularBeats(rateHz);
    beats.firstWave = shape.firstWave;
    beats.notchDepth = shape.notchDepth;
    const BeatAnalysis analysis = analyzeBeats(beats.builder().record(), rateHz);
    const std::vector<double> rs = beats.rTimesMs();
    ASSERT_EQ(analysis.beats.size(), rs.size());
    // One sample is the finest a point can be at low rates.
    const double sampleMs = 1000.0 / rateHz;
    for (std::size_t i = 0; i < rs.size(); ++i) {
        const Beat& beat = analysis.beats[i];
        SCOPED_TRACE(i);
        EXPECT_LE(msBetween(*beat.r, beats.sampleAt(rs[i]), rateHz), std::max(5.0, sampleMs));
        ASSERT_TRUE(beat.b && beat.c && beat.x && beat.bTangent);
        EXPECT_LE(msBetween(*beat.c, beats.sampleAt(rs[i] + beats.rcMs), rateHz),
                  std::max(3.0, sampleMs));
        // The shape may bias B by a few ms; the expected and the found B are rounded to samples.
        EXPECT_LE(msBetween(*beat.b, beats.sampleAt(rs[i] + beats.pepMs), rateHz), 5.0 + sampleMs);
        EXPECT_LE(msBetween(*beat.x, beats.sampleAt(rs[i] + beats.pepMs + beats.lvetMs), rateHz),
                  std::max(10.0, sampleMs));
        EXPECT_TRUE(beat.accepted) << englishTexts(beat.reasons);
        if (i > 0) {
            EXPECT_NEAR(*beat.rrMs, 800.0, 2.0 * sampleMs);
            EXPECT_DOUBLE_EQ(*beat.hrBpm, 60000.0 / *beat.rrMs);
        } else {
            EXPECT_FALSE(beat.rrMs);
        }
    }
    const AveragedBeat& average = analysis.average;
    EXPECT_EQ(average.beatsUsed, static_cast<int>(rs.size()));
    ASSERT_TRUE(average.bMs && average.cMs && average.xMs);
    EXPECT_NEAR(*average.bMs, beats.pepMs, 5.0 + sampleMs);
    // The conditioning moves the synthetic corner peak by up to 4 ms towards its slower side.
    EXPECT_NEAR(*average.cMs, beats.rcMs, std::max(4.0, sampleMs));
    EXPECT_NEAR(*average.xMs, beats.pepMs + beats.lvetMs, std::max(10.0, sampleMs));
    EXPECT_EQ(average.ecg.size(), average.icg.size());
    EXPECT_NEAR(average.firstSampleMs, -150.0, sampleMs);
    EXPECT_EQ(analysis.summary.beats, static_cast<int>(rs.size()));
    EXPECT_NEAR(*analysis.summary.hrBpm.value, 75.0, 1.0);
}

const auto kRateAndShapeName = [](const auto& info) {
    return std::to_string(static_cast<int>(std::get<0>(info.param))) + "Hz_" +
           std::get<1>(info.param).name;
};
INSTANTIATE_TEST_SUITE_P(Rates, SyntheticRateTest,
                         ::testing::Combine(::testing::Values(250.0, 360.0, 500.0, 1000.0, 2000.0),
                                            ::testing::Values(kNotch, kPlateau, kFlatFoot)),
                         kRateAndShapeName);

class NoisyShapeTest : public ::testing::TestWithParam<std::tuple<double, BShape>> {};

// Broadband noise and 50 Hz mains hum on both channels: every shape keeps its B where the steep
// upstroke starts (not at an early dip), Q where the QRS starts, and C at the peak of the wave
// however the noise moves the recorded maximum, at every rate.
TEST_P(NoisyShapeTest, KeepsQBAndCOfEveryShape) {
    const auto [rateHz, shape] = GetParam();
    const SyntheticBeats beats = shapedBeats(rateHz, shape);
    ExamRecord record = beats.builder().record();
    std::mt19937 random(11);
    for (std::size_t k = 0; k < kSamplesPerChannel; ++k) {
        const double hum =
            std::sin(2.0 * 3.14159265358979 * 50.0 * static_cast<double>(k) / rateHz);
        const auto noise = [&](int amplitude) {
            return static_cast<double>(random() % (2 * amplitude + 1)) - amplitude;
        };
        record.Channel1.samples[k] +=
            static_cast<std::int16_t>(std::lround(20.0 * hum + noise(10)));
        record.Channel2.samples[k] +=
            static_cast<std::int16_t>(std::lround(20.0 * hum + noise(10)));
    }
    const BeatAnalysis analysis = analyzeBeats(record, rateHz);
    const std::vector<double> rs = beats.rTimesMs();
    ASSERT_EQ(analysis.beats.size(), rs.size());
    const double sampleMs = 1000.0 / rateHz;
    for (std::size_t i = 0; i < rs.size(); ++i) {
        const Beat& beat = analysis.beats[i];
        SCOPED_TRACE(i);
        ASSERT_TRUE(beat.q && beat.b && beat.c);
        // The q wave, a tenth of R deep at 28 ms before R and 7 ms wide, is at the bar of what
        // counts as a Q wave: Q lies at its bottom or at its start, 45 ms before R.
        const double qrMs = (*beat.r - *beat.q) * sampleMs;
        EXPECT_GE(qrMs, 25.0);
        EXPECT_LE(qrMs, 55.0);
        EXPECT_LE(msBetween(*beat.b, beats.sampleAt(rs[i] + beats.pepMs), rateHz), 5.0 + sampleMs);
        // C at the wave's peak, not at the noise's maximum beside it (the conditioning moves the
        // synthetic corner peak by up to 4 ms towards its slower side); (dZ/dt)max the recorded
        // sample there.
        EXPECT_LE(msBetween(*beat.c, beats.sampleAt(rs[i] + beats.rcMs), rateHz),
                  std::max(4.0, sampleMs));
        EXPECT_EQ(*beat.dzdtMax, record.Channel2.sampleAt(*beat.c));
        EXPECT_DOUBLE_EQ(*beat.pepMs, (*beat.b - *beat.q) * sampleMs);
        EXPECT_DOUBLE_EQ(*beat.rbMs, (*beat.b - *beat.r) * sampleMs);
    }
    ASSERT_TRUE(analysis.average.qMs);
    EXPECT_LE(*analysis.average.qMs, -25.0);
    EXPECT_GE(*analysis.average.qMs, -55.0);
}

INSTANTIATE_TEST_SUITE_P(Rates, NoisyShapeTest,
                         ::testing::Combine(::testing::Values(250.0, 500.0, 1000.0, 2000.0),
                                            ::testing::Values(kNotch, kPlateau, kEarlyDip,
                                                              kFlatFoot)),
                         kRateAndShapeName);

// Broadband noise and mains hum on the ECG, over the slow wander the synthetic beats have.
TEST(BeatAnalysisTest, NoiseAndMainsHumNeitherMoveNorAddBeats) {
    for (const double rateHz : {250.0, 1000.0, 2000.0}) {
        SCOPED_TRACE(rateHz);
        const SyntheticBeats beats = regularBeats(rateHz);
        ExamRecord record = beats.builder().record();
        std::mt19937 random(7);
        for (int k = 0; k < kSamplesPerChannel; ++k) {
            const double hum = 300.0 * std::sin(2.0 * 3.14159265358979 * 50.0 * k / rateHz);
            const double noise = static_cast<double>(random() % 1001) - 500.0;
            record.Channel1.samples[static_cast<std::size_t>(k)] +=
                static_cast<std::int16_t>(std::lround(hum + noise));
        }
        const BeatAnalysis analysis = analyzeBeats(record, rateHz);
        const std::vector<double> rs = beats.rTimesMs();
        ASSERT_EQ(analysis.beats.size(), rs.size());
        for (std::size_t i = 0; i < rs.size(); ++i) {
            EXPECT_LE(msBetween(*analysis.beats[i].r, beats.sampleAt(rs[i]), rateHz),
                      std::max(5.0, 1000.0 / rateHz))
                << i;
        }
    }
}

TEST(BeatAnalysisTest, InvertedLeadGivesTheSameBeats) {
    SyntheticBeats beats = regularBeats(1000.0);
    const BeatAnalysis upright = analyzeBeats(beats.builder().record(), 1000.0);
    beats.ecgSign = -1.0;
    const BeatAnalysis inverted = analyzeBeats(beats.builder().record(), 1000.0);
    ASSERT_EQ(inverted.beats.size(), upright.beats.size());
    for (std::size_t i = 0; i < upright.beats.size(); ++i) {
        EXPECT_LE(std::abs(*inverted.beats[i].r - *upright.beats[i].r), 2) << i;
    }
}

// A premature beat and its compensatory pause: both found, both set aside by the RR rule, the
// regular beats kept.
TEST(BeatAnalysisTest, EctopicBeatIsFoundAndRejected) {
    SyntheticBeats beats = regularBeats(1000.0);
    beats.rrMs = {800, 800, 480, 1120, 800, 800};
    const BeatAnalysis analysis = analyzeBeats(beats.builder().record(), 1000.0);
    ASSERT_EQ(analysis.beats.size(), 7u);
    for (std::size_t i = 0; i < analysis.beats.size(); ++i) {
        const Beat& beat = analysis.beats[i];
        const bool ectopic = i == 3 || i == 4;
        EXPECT_EQ(beat.accepted, !ectopic) << i;
        if (ectopic) {
            ASSERT_EQ(beat.reasons.size(), 1u) << i;
            EXPECT_EQ(englishText(beat.reasons[0]),
                      "RR differs from the neighbouring RR by more than 20 %");
        }
    }
    EXPECT_EQ(analysis.summary.accepted, 5);
    EXPECT_EQ(analysis.average.beatsUsed, 5);
}

// The heart slowing after exercise, RR 6-9 % longer each beat: each RR is close to the one before
// it, though the first and last lie far from the record's middle RR.
TEST(BeatAnalysisTest, SteadilySlowingHeartKeepsEveryRr) {
    SyntheticBeats beats = regularBeats(1000.0);
    beats.rrMs = {520, 562, 608, 658, 712, 771, 835};
    const BeatAnalysis analysis = analyzeBeats(beats.builder().record(), 1000.0);
    ASSERT_EQ(analysis.beats.size(), 8u);
    for (const Beat& beat : analysis.beats) {
        EXPECT_EQ(englishTexts(beat.reasons), "") << "R at " << *beat.r;
        EXPECT_TRUE(beat.accepted) << "R at " << *beat.r;
    }
}

TEST(BeatAnalysisTest, BeatThatTheRecordCutsSaysSo) {
    SyntheticBeats beats = regularBeats(1000.0);
    // The last R 300 ms before the end: its C is there, its X is not.
    beats.firstRMs = 7000.0 - 300.0 - 800.0 * static_cast<double>(beats.rrMs.size());
    const BeatAnalysis analysis = analyzeBeats(beats.builder().record(), 1000.0);
    ASSERT_EQ(analysis.beats.size(), beats.rrMs.size() + 1);
    const Beat& last = analysis.beats.back();
    EXPECT_TRUE(last.c);
    EXPECT_FALSE(last.x);
    EXPECT_FALSE(last.accepted);
    EXPECT_EQ(englishTexts(last.reasons), "the record ends within the beat");
    EXPECT_EQ(analysis.summary.accepted, static_cast<int>(beats.rrMs.size()));
}

// At 75 /min the ejection the heart rate predicts is 285 ms; these beats eject for 460 ms, so
// that X lies past the window that prediction opens, and a deeper trough of diastole later
// still: X is found where it is, on every beat.
TEST(BeatAnalysisTest, ALongEjectionKeepsItsX) {
    SyntheticBeats beats = regularBeats(1000.0);
    beats.lvetMs = 460.0;
    beats.rrMs.resize(5);
    const BeatAnalysis analysis = analyzeBeats(beats.builder().record(), 1000.0);
    const std::vector<double> rs = beats.rTimesMs();
    ASSERT_EQ(analysis.beats.size(), rs.size());
    for (std::size_t i = 0; i < rs.size(); ++i) {
        const Beat& beat = analysis.beats[i];
        ASSERT_TRUE(beat.x) << i;
        EXPECT_LE(msBetween(*beat.x, beats.sampleAt(rs[i] + beats.pepMs + beats.lvetMs), 1000.0),
                  10.0)
            << i;
        EXPECT_TRUE(beat.accepted) << i;
    }
}

TEST(BeatAnalysisTest, FlatChannelsGiveNoBeatsAndSayWhy) {
    const BeatAnalysis analysis = analyzeBeats(ExamRecord{}, 1000.0);
    EXPECT_TRUE(analysis.beats.empty());
    EXPECT_EQ(analysis.average.beatsUsed, 0);
    EXPECT_TRUE(analysis.average.ecg.empty());
    EXPECT_FALSE(analysis.summary.hrBpm.value);
    EXPECT_EQ(analysis.summary.hrBpm.reason->code, ReasonCode::kNoAcceptedBeat);
    EXPECT_FALSE(analysis.summary.svKubicekMl.value);
}

TEST(BeatAnalysisTest, FlatImpedanceChannelRejectsEveryBeat) {
    testing::RecordBuilder builder = regularBeats(1000.0).builder();
    builder.fill(2, 0);
    const BeatAnalysis analysis = analyzeBeats(builder.record(), 1000.0);
    ASSERT_FALSE(analysis.beats.empty());
    for (const Beat& beat : analysis.beats) {
        EXPECT_FALSE(beat.accepted);
        EXPECT_FALSE(beat.c);
        EXPECT_EQ(beat.reasons.front().code, ReasonCode::kNoC);
    }
}

TEST(BeatAnalysisTest, RatesOutsideTheRangeAreRefusedAndTheEdgesDoNotFail) {
    const ExamRecord record = regularBeats(1000.0).builder().record();
    for (const double rateHz : {0.0, -1.0, 0.0009, 1e6 + 1, std::nan("")}) {
        EXPECT_THROW(analyzeBeats(record, rateHz), std::invalid_argument) << rateHz;
    }
    for (const double rateHz : {kRateRange.lowHz, 1.0, 50.0, kRateRange.highHz}) {
        const BeatAnalysis analysis = analyzeBeats(record, rateHz);
        for (const Beat& beat : analysis.beats) {
            ASSERT_TRUE(beat.r);
            EXPECT_GE(*beat.r, 1);
            EXPECT_LE(*beat.r, kSamplesPerChannel);
        }
    }
}

}  // namespace
}  // namespace examview
