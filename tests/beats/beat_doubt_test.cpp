#include "beats/beat_doubt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include "beats/b_rules.h"
#include "beats/beat_analysis.h"
#include "beats/icg_points.h"
#include "exam/exam_file.h"
#include "noise_before.h"

namespace examview {
namespace {

constexpr double kRateHz = 1000.0;
constexpr int kR = 200;
constexpr int kKink = kR + 100;
constexpr int kC = kR + 180;

// dZ/dt flat until 100 ms after R, then a straight rise of 2000 to C and a fall after it.
std::vector<double> kinkBeat() {
    std::vector<double> dzdt(1000, 0.0);
    for (int i = kKink; i <= kC; ++i)
        dzdt[static_cast<std::size_t>(i)] = 25.0 * (i - kKink);
    for (int i = kC; i < 1000; ++i)
        dzdt[static_cast<std::size_t>(i)] = std::max(0.0, 2000.0 - 10.0 * (i - kC));
    return dzdt;
}

DoubtParts partsOf(const IcgSignals& icg, int b, const DoubtReferences& references = {}) {
    return doubtParts(icg, kR, b, kC, kRateHz, references);
}

// Each R-to-B time held against the beat's own: none known leaves no doubt, 10 ms half, 20 ms
// and more all of it, either way.
TEST(BeatDoubtTest, AnRToBTimeFarFromTheAveragedBeatsOrTheNeighboursIsInDoubt) {
    const IcgSignals icg = prepareIcg(kinkBeat(), kRateHz);
    const int b = kKink;
    const double rbMs = b - kR;
    const struct {
        std::optional<double> otherMs;
        double part;
    } cases[] = {{std::nullopt, 0.0}, {rbMs, 0.0},       {rbMs + 10, 0.5}, {rbMs - 10, 0.5},
                 {rbMs + 20, 1.0},    {rbMs - 19, 0.95}, {rbMs + 60, 1.0}};
    for (const auto& c : cases) {
        const DoubtParts byAverage = partsOf(icg, b, {{}, {}, c.otherMs, {}});
        const DoubtParts byNeighbours = partsOf(icg, b, {{}, {}, {}, c.otherMs});
        EXPECT_NEAR(byAverage.average, c.part, 1e-9) << c.otherMs.value_or(-1);
        EXPECT_NEAR(byNeighbours.neighbours, c.part, 1e-9) << c.otherMs.value_or(-1);
        EXPECT_EQ(byAverage.neighbours, 0.0);
        EXPECT_EQ(byNeighbours.average, 0.0);
    }
}

// The second rule's gap to B held against the usual gap of the record's shape of upstroke: a gap
// as usual leaves no doubt however wide, 10 ms more or less half, 20 ms all of it; without the
// second rule's B or the usual gap there is none.
TEST(BeatDoubtTest, AGapBetweenTheRulesUnlikeTheUsualOneIsInDoubt) {
    const IcgSignals icg = prepareIcg(kinkBeat(), kRateHz);
    const struct {
        std::optional<double> gapMs, usualMs;
        double part;
    } cases[] = {{30, 30, 0.0}, {30, 20, 0.5},           {10, 20, 0.5},          {-5, 15, 1.0},
                 {0, 19, 0.95}, {std::nullopt, 10, 0.0}, {10, std::nullopt, 0.0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(partsOf(icg, kKink, {c.gapMs, c.usualMs, {}, {}}).rules, c.part, 1e-9)
            << c.gapMs.value_or(-1) << " " << c.usualMs.value_or(-1);
    }
}

// The second rule is the chord to C, and for that rule itself the default's steep onset: on a
// kink both find the kink.
TEST(BeatDoubtTest, TheSecondRuleSeesBOtherwise) {
    const IcgSignals icg = prepareIcg(kinkBeat(), kRateHz);
    EXPECT_EQ(secondRuleB(icg, BRule::kSteepOnset, kR, kC, kRateHz),
              findB(BRule::kDrost2022, icg, kR, kC, kRateHz));
    EXPECT_EQ(secondRuleB(icg, BRule::kUpstroke, kR, kC, kRateHz),
              findB(BRule::kDrost2022, icg, kR, kC, kRateHz));
    EXPECT_EQ(secondRuleB(icg, BRule::kDrost2022, kR, kC, kRateHz),
              findB(BRule::kSteepOnset, icg, kR, kC, kRateHz));
    // Within the conditioning and the 20 ms smoothing of the kink.
    for (const BRule rule : {BRule::kSteepOnset, BRule::kDrost2022}) {
        const std::optional<int> b = secondRuleB(icg, rule, kR, kC, kRateHz);
        ASSERT_TRUE(b);
        EXPECT_NEAR(*b, kKink, 12);
    }
}

// Noise before B against the rise from B to C: no doubt on a clean signal, half at an RMS an
// eighth of the rise, all of it at a quarter and beyond; a B no lower than C is wholly in doubt.
TEST(BeatDoubtTest, NoiseBeforeBAgainstTheRiseToCIsInDoubt) {
    IcgSignals icg = prepareIcg(kinkBeat(), kRateHz);
    const int b = kKink;
    const double rise = icg.level[kC] - icg.level[b];
    // The smoothed kink alone leaves a little.
    const double clean = partsOf(icg, b).noise;
    EXPECT_LT(clean, 0.05);
    for (const auto& [rms, part] :
         {std::pair{0.125, 0.5}, std::pair{0.25, 1.0}, std::pair{0.05, 0.2}, std::pair{1.0, 1.0}}) {
        IcgSignals noisy = icg;
        testing::addNoiseBefore(noisy, b, rms * rise);
        EXPECT_NEAR(partsOf(noisy, b).noise, part, 1e-6) << rms;
    }
    // The 100 ms before B are held against the 100 ms before them; noise before those does not
    // count.
    for (const auto& [before, counts] : {std::pair{200, true}, std::pair{201, false}}) {
        IcgSignals early = icg;
        early.raw[static_cast<std::size_t>(b - before)] += 10.0f * static_cast<float>(rise);
        EXPECT_EQ(partsOf(early, b).noise != clean, counts) << before;
    }
    EXPECT_EQ(partsOf(icg, kC).noise, 1.0);
}

// Hum of 50 or 60 Hz before B counts for less than a tenth of its RMS, at a rate whose mains
// periods are whole samples and at one whose are not; noise of the same RMS counts in full.
TEST(BeatDoubtTest, MainsHumBeforeBIsNoNoise) {
    const struct {
        double rateHz;
        double hz;
    } cases[] = {{1000.0, 50.0}, {1000.0, 60.0}, {250.0, 50.0}, {1024.0, 50.0}, {1024.0, 60.0}};
    for (const auto& one : cases) {
        SCOPED_TRACE(::testing::Message() << one.rateHz << " Hz, hum of " << one.hz << " Hz");
        IcgSignals icg;
        icg.level.assign(2000, 0.0f);
        const int b = 1000;
        icg.level[b + 50] = 1.0f;
        icg.raw.resize(icg.level.size());
        for (std::size_t i = 0; i < icg.raw.size(); ++i)
            icg.raw[i] = static_cast<float>(std::sqrt(2.0) *
                                            std::sin(2.0 * M_PI * one.hz * i / one.rateHz + 1.0));
        EXPECT_LT(noiseOverRise(icg, b, b + 50, one.rateHz), 0.1);
    }
    IcgSignals icg = prepareIcg(kinkBeat(), kRateHz);
    const double rise = icg.level[kC] - icg.level[kKink];
    testing::addNoiseBefore(icg, kKink, rise);
    EXPECT_NEAR(noiseOverRise(icg, kKink, kC, kRateHz), 1.0, 1e-6);
}

TEST(BeatDoubtTest, TheDoubtIsTheMeanOfItsParts) {
    EXPECT_EQ(doubtOf({}), 0.0);
    EXPECT_EQ(doubtOf({1.0, 1.0, 1.0, 1.0}), 1.0);
    EXPECT_EQ(doubtOf({1.0, 0.0, 0.0, 0.0}), 0.25);
    EXPECT_EQ(doubtOf({0.0, 0.5, 0.0, 0.5}), 0.25);
    EXPECT_EQ(doubtOf({0.0, 0.0, 1.0, 0.0}), 0.25);
}

// On a real examination every found B has a doubt in 0..1; white noise of a fifth of the
// B-to-C rise raises the mean doubt.
TEST(BeatDoubtTest, NoiseRaisesTheDoubtOfARealExamination) {
    const ExamRecord clean = readExamFile(EXAMVIEW_BEATS_DATA_DIR "/vp1_0.dat");
    const BeatAnalysis before = analyzeBeats(clean, 500.0);
    std::vector<double> rises;
    for (const Beat& beat : before.beats) {
        if (beat.b && beat.c)
            rises.push_back(clean.Channel2.sampleAt(*beat.c) - clean.Channel2.sampleAt(*beat.b));
    }
    ASSERT_GE(rises.size(), 10u);
    std::sort(rises.begin(), rises.end());
    ExamRecord noisy = clean;
    std::mt19937 random(7);
    std::normal_distribution<double> gauss(0.0, 0.2 * rises[rises.size() / 2]);
    for (auto& s : noisy.Channel2.samples)
        s = static_cast<std::int16_t>(std::lround(s + gauss(random)));
    const auto meanDoubt = [](const BeatAnalysis& a) {
        double sum = 0.0;
        int n = 0;
        for (const Beat& beat : a.beats) {
            EXPECT_EQ(beat.doubt.has_value(), beat.b.has_value());
            if (beat.doubt) {
                EXPECT_GE(*beat.doubt, 0.0);
                EXPECT_LE(*beat.doubt, 1.0);
                sum += *beat.doubt;
                ++n;
            }
        }
        return sum / std::max(1, n);
    };
    const BeatAnalysis after = analyzeBeats(noisy, 500.0);
    EXPECT_GT(meanDoubt(after), meanDoubt(before) + 0.1);
}

}  // namespace
}  // namespace examview
