#include "beats/beat_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "exam/exam_file.h"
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

class SyntheticRateTest : public ::testing::TestWithParam<double> {};

// Every window of the analysis is in ms: at every rate the same beats give the same points.
TEST_P(SyntheticRateTest, FindsEveryBeatAndItsPoints) {
    const double rateHz = GetParam();
    const SyntheticBeats beats = regularBeats(rateHz);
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
        EXPECT_LE(msBetween(*beat.b, beats.sampleAt(rs[i] + beats.pepMs), rateHz),
                  std::max(5.0, sampleMs));
        EXPECT_LE(msBetween(*beat.x, beats.sampleAt(rs[i] + beats.pepMs + beats.lvetMs), rateHz),
                  std::max(10.0, sampleMs));
        EXPECT_TRUE(beat.accepted) << (beat.reasons.empty() ? "" : beat.reasons.front());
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
    EXPECT_NEAR(*average.bMs, beats.pepMs, std::max(5.0, sampleMs));
    EXPECT_NEAR(*average.cMs, beats.rcMs, std::max(3.0, sampleMs));
    EXPECT_NEAR(*average.xMs, beats.pepMs + beats.lvetMs, std::max(10.0, sampleMs));
    EXPECT_EQ(average.ecg.size(), average.icg.size());
    EXPECT_NEAR(average.firstSampleMs, -100.0, sampleMs);
    EXPECT_EQ(analysis.summary.beats, static_cast<int>(rs.size()));
    EXPECT_NEAR(*analysis.summary.hrBpm.value, 75.0, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Rates, SyntheticRateTest,
                         ::testing::Values(250.0, 360.0, 500.0, 1000.0, 2000.0));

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
            EXPECT_EQ(beat.reasons[0], "RR differs from the median RR by more than 20 %");
        }
    }
    EXPECT_EQ(analysis.summary.accepted, 5);
    EXPECT_EQ(analysis.average.beatsUsed, 5);
}

TEST(BeatAnalysisTest, FlatChannelsGiveNoBeatsAndSayWhy) {
    const BeatAnalysis analysis = analyzeBeats(ExamRecord{}, 1000.0);
    EXPECT_TRUE(analysis.beats.empty());
    EXPECT_EQ(analysis.average.beatsUsed, 0);
    EXPECT_TRUE(analysis.average.ecg.empty());
    EXPECT_FALSE(analysis.summary.hrBpm.value);
    EXPECT_EQ(analysis.summary.hrBpm.reason, "no accepted beat");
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
        EXPECT_EQ(beat.reasons.front(), "no C point");
    }
}

TEST(BeatAnalysisTest, RatesOutsideTheRangeAreRefusedAndTheEdgesDoNotFail) {
    const ExamRecord record = regularBeats(1000.0).builder().record();
    for (const double rateHz : {0.0, -1.0, 0.0009, 1e6 + 1, std::nan("")}) {
        EXPECT_THROW(analyzeBeats(record, rateHz), std::invalid_argument) << rateHz;
    }
    for (const double rateHz : {kMinRateHz, 1.0, 50.0, kMaxRateHz}) {
        const BeatAnalysis analysis = analyzeBeats(record, rateHz);
        for (const Beat& beat : analysis.beats) {
            ASSERT_TRUE(beat.r);
            EXPECT_GE(*beat.r, 1);
            EXPECT_LE(*beat.r, kSamplesPerChannel);
        }
    }
}

// A real examination (ECG + impedance cardiogram at 1000 Hz) with the points an expert set.
TEST(BeatAnalysisTest, RealExaminationMatchesTheExpert) {
    const ExamRecord record = readExamFile(EXAMVIEW_BEATS_DATA_DIR "/ea_1_n.dat");
    const BeatAnalysis analysis = analyzeBeats(record, 1000.0);
    const int expertR[] = {151, 975, 1776, 2591, 3401, 4206, 5013};
    const int expertB[] = {253, 1077, 1881, 2695, 3500, 4308, 5119};
    const int expertC[] = {334, 1160, 1960, 2776, 3581, 4385, 5194};
    const int expertX[] = {551, 1370, 2175, 2988, 3797, 4602, 5407};
    ASSERT_EQ(analysis.beats.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        const Beat& beat = analysis.beats[i];
        SCOPED_TRACE(i);
        EXPECT_LE(std::abs(*beat.r - expertR[i]), 5);
        EXPECT_LE(std::abs(*beat.b - expertB[i]), 15);
        EXPECT_LE(std::abs(*beat.c - expertC[i]), 3);
        EXPECT_LE(std::abs(*beat.x - expertX[i]), 25);
        EXPECT_TRUE(beat.accepted);
    }
    EXPECT_EQ(analysis.average.beatsUsed, 7);
}

}  // namespace
}  // namespace examview
