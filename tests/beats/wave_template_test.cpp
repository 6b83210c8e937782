#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "beats/icg_points.h"
#include "beats/wave_template.h"
#include "noise_before.h"
#include "straight_beats.h"

namespace examview {
namespace {

constexpr double kRateHz = 1000.0;
constexpr int kR = 200;

// A beat whose upstroke rises from a flat dZ/dt at 100 ms after R to C at 180 ms.
IcgSignals beat() {
    return prepareIcg(
        testing::straightThrough(kR, {{0, 0}, {100, 0}, {180, 2000}, {480, -700}, {700, 0}}),
        kRateHz);
}

IcgPoints pointsOf(const IcgSignals& icg, const ExpectedPoints& expected) {
    return findIcgPoints(icg, kR, 1200, 800.0, kRateHz, BeatOptions{}, expected);
}

// Noise before `b` of `fraction` of the smoothed rise from `b` to `c` (RMS).
void addNoiseBefore(IcgSignals& icg, int b, int c, double fraction) {
    testing::addNoiseBefore(icg, b,
                            fraction * (icg.level[static_cast<std::size_t>(c)] -
                                        icg.level[static_cast<std::size_t>(b)]));
}

// The beat's own upstroke as the template, with its end moved `laterBy` samples past C: it
// matches the beat best with its end that far after the beat's C, and so puts B that far after
// the template's B, `bToC` before its end.
WaveTemplate shiftedTemplate(const IcgSignals& icg, int c, int bToC, int laterBy) {
    return *upstrokeTemplate(icg.level, c - bToC + laterBy, c + laterBy);
}

TEST(WaveTemplateTest, ANoisyBeatTakesBWhereTheAveragedUpstrokeFitsItFromTheBarOn) {
    const IcgPoints clean = pointsOf(beat(), {});
    ASSERT_TRUE(clean.b && clean.c);
    const int b = *clean.b;
    const int c = *clean.c;
    EXPECT_EQ(kNoisyBOverRise, 0.05);
    // The template puts B 8 samples after the beat's own.
    ExpectedPoints expected;
    expected.upstroke = shiftedTemplate(beat(), c, c - b, 8);
    const struct {
        double fraction;
        int b;
    } cases[] = {{0.0, b}, {0.0495, b}, {0.0505, b + 8}, {0.3, b + 8}};
    for (const auto& one : cases) {
        SCOPED_TRACE(one.fraction);
        IcgSignals icg = beat();
        addNoiseBefore(icg, b, c, one.fraction);
        const IcgPoints points = pointsOf(icg, expected);
        EXPECT_EQ(points.b, one.b);
        EXPECT_EQ(points.c, c);
    }
}

// Mains hum, which the smoothing takes away, leaves the beat its own B, however strong: a hum of
// 50 or 60 Hz whose RMS is 30 % of the rise, where noise of 5.05 % takes the template's.
TEST(WaveTemplateTest, MainsHumLeavesTheBeatItsOwnB) {
    const IcgPoints clean = pointsOf(beat(), {});
    ASSERT_TRUE(clean.b && clean.c);
    const int b = *clean.b;
    const int c = *clean.c;
    ExpectedPoints expected;
    expected.upstroke = shiftedTemplate(beat(), c, c - b, 8);
    for (const double hz : {50.0, 60.0}) {
        SCOPED_TRACE(hz);
        IcgSignals icg = beat();
        const double amplitude = 0.3 * std::sqrt(2.0) * (icg.level[c] - icg.level[b]);
        for (std::size_t i = 0; i < icg.raw.size(); ++i)
            icg.raw[i] = static_cast<float>(icg.level[i] +
                                            amplitude * std::sin(2.0 * M_PI * hz * i / kRateHz));
        EXPECT_EQ(pointsOf(icg, expected).b, b);
    }
}

// The template's end is placed within 20 ms of the beat's C: a beat whose upstroke lies 20 ms
// later against its C than the average's is still fitted, one 21 ms later is not.
TEST(WaveTemplateTest, TheAveragedUpstrokeIsPlacedWithin20MsOfTheBeatsC) {
    const IcgPoints clean = pointsOf(beat(), {});
    ASSERT_TRUE(clean.b && clean.c);
    const int c = *clean.c;
    const int bToC = c - *clean.b;
    for (const int laterBy : {-21, -20, 20, 21}) {
        SCOPED_TRACE(laterBy);
        IcgSignals icg = beat();
        addNoiseBefore(icg, *clean.b, c, 0.3);
        ExpectedPoints expected;
        expected.upstroke = shiftedTemplate(beat(), c, bToC, laterBy);
        const IcgPoints points = pointsOf(icg, expected);
        ASSERT_TRUE(points.b);
        if (laterBy == -20 || laterBy == 20)
            EXPECT_EQ(*points.b, c + laterBy - bToC);
        else
            EXPECT_NE(*points.b, c + laterBy - bToC);
    }
}

// A noisy beat's X is where the averaged beat's trough fits it best within 50 ms of the
// average's X; a clean beat's stays its own. The template is the beat's own trough taken
// `laterBy` samples later: it fits the beat that much after its X. (50 ms later would lie past
// the end of this beat's X window.)
TEST(WaveTemplateTest, ANoisyBeatTakesXWhereTheAveragedTroughFitsItWithin50Ms) {
    const IcgPoints clean = pointsOf(beat(), {});
    ASSERT_TRUE(clean.b && clean.c && clean.x);
    const int x = *clean.x;
    const struct {
        double fraction;
        int laterBy;
        bool fitted;
    } cases[] = {{0.0495, 30, false}, {0.0505, 30, true}, {0.3, -50, true}, {0.3, -51, false}};
    for (const auto& one : cases) {
        SCOPED_TRACE(::testing::Message() << one.fraction << " " << one.laterBy);
        IcgSignals icg = beat();
        addNoiseBefore(icg, *clean.b, *clean.c, one.fraction);
        ExpectedPoints expected;
        expected.xMs = x - kR;
        expected.trough = troughTemplate(beat().level, *clean.c + one.laterBy, x + one.laterBy);
        ASSERT_TRUE(expected.trough);
        const IcgPoints points = pointsOf(icg, expected);
        ASSERT_TRUE(points.x);
        if (one.fitted)
            EXPECT_EQ(*points.x, x + one.laterBy);
        else
            EXPECT_NE(*points.x, x + one.laterBy);
    }
}

TEST(WaveTemplateTest, AStretchThatDoesNotVaryOrLeavesTheSignalGivesNoTemplateOrNoMatch) {
    const std::vector<float> flat(400, 5.f);
    EXPECT_FALSE(upstrokeTemplate(flat, 50, 40));    // B after C
    EXPECT_FALSE(upstrokeTemplate(flat, 10, 50));    // starts before the signal
    EXPECT_FALSE(upstrokeTemplate(flat, 300, 400));  // C past the signal's end
    EXPECT_FALSE(troughTemplate(flat, 150, 100));    // X before C
    EXPECT_FALSE(troughTemplate(flat, 300, 380));    // runs past the signal's end
    const std::optional<WaveTemplate> still = upstrokeTemplate(flat, 100, 150);
    ASSERT_TRUE(still);
    EXPECT_EQ(still->anchor, 75);
    EXPECT_EQ(still->point, 25);
    EXPECT_EQ(still->level.size(), 76u);
    // A template that does not vary fits nothing; nor does any placement that starts at or
    // before R.
    EXPECT_FALSE(matchedPoint(*still, flat, 0, 200, 10));
    const IcgSignals icg = beat();
    const IcgPoints clean = pointsOf(icg, {});
    ASSERT_TRUE(clean.b && clean.c);
    const std::optional<WaveTemplate> own = upstrokeTemplate(icg.level, *clean.b, *clean.c);
    ASSERT_TRUE(own);
    EXPECT_EQ(matchedPoint(*own, icg.level, kR, *clean.c, 10), clean.b);
    EXPECT_FALSE(matchedPoint(*own, icg.level, *clean.c, *clean.c, 10));
}

}  // namespace
}  // namespace examview
