#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "beats/icg_points.h"
#include "noise_before.h"
#include "straight_beats.h"

namespace examview {
namespace {

constexpr double kRateHz = 1000.0;
constexpr int kR = 200;

std::vector<double> straightThrough(const std::vector<std::pair<double, double>>& knots) {
    return testing::straightThrough(kR, knots);
}

// A beat whose upstroke rises straight from a flat dZ/dt, kinked at `kinkMs` after R, to C at
// 180 ms.
std::vector<double> kinkedAt(double kinkMs) {
    return straightThrough({{0, 0}, {kinkMs, 0}, {180, 2000}, {480, -700}, {700, 0}});
}

std::optional<int> bAfterR(double kinkMs) {
    const IcgSignals icg = prepareIcg(kinkedAt(kinkMs), kRateHz);
    const IcgPoints points = findIcgPoints(icg, kR, 1200, 800.0, kRateHz, BeatOptions{});
    return points.b ? std::optional<int>(*points.b - kR) : std::nullopt;
}

// The default rule looks for B from R + 35 ms, the shortest R-to-B time: a foot before it is
// taken at the window's first sample, one after it where it is (the conditioning and the
// smoothing put the foot 12 ms before the kink).
TEST(IcgWindowsTest, TheSteepOnsetIsLookedForFrom35MsAfterR) {
    EXPECT_EQ(bAfterR(30), 35);
    EXPECT_EQ(bAfterR(47), 35);
    EXPECT_EQ(bAfterR(48), 36);
    EXPECT_EQ(bAfterR(60), 48);
}

// An upstroke that pauses 30 to 5 ms before C and ends in a short, steeper rise, as noise on its
// top can make: the default rule looks for the steepest point from 25 ms before C on, so B is the
// onset of the upstroke, not the foot of the last rise. Looked for up to C, B would be that foot.
TEST(IcgWindowsTest, TheSteepestPointIsLookedForFrom25MsBeforeC) {
    const std::vector<double> dzdt = straightThrough(
        {{0, 0}, {100, 0}, {150, 1500}, {175, 1500}, {180, 2000}, {480, -700}, {700, 0}});
    const IcgSignals icg = prepareIcg(dzdt, kRateHz);
    const auto bAfterRWith = [&](double steepestBeforeCMs) {
        BeatOptions options;
        options.steepestBeforeCMs = steepestBeforeCMs;
        const IcgPoints points = findIcgPoints(icg, kR, 1200, 800.0, kRateHz, options);
        EXPECT_TRUE(points.b && points.c);
        EXPECT_GE(*points.c - *points.b, static_cast<int>(steepestBeforeCMs));
        return *points.b - kR;
    };
    EXPECT_EQ(BeatOptions{}.steepestBeforeCMs, 25.0);
    EXPECT_NEAR(bAfterRWith(25.0), 87, 3);
    // On the pause, after the first rise has ended.
    EXPECT_GT(bAfterRWith(0.0), 150);
}

// C is looked for up to the earlier of 350 ms and 55 % of the cycle after R, and a maximum on the
// window's last sample is no peak. A corner peak at `peakMs`; the conditioning and the smoothing
// spread it over the two samples before it, where C is found.
std::optional<int> cAfterR(double peakMs, double rrMs) {
    const std::vector<double> dzdt =
        straightThrough({{0, 0}, {100, 0}, {peakMs, 2000}, {peakMs + 200, -700}, {900, 0}});
    const IcgPoints points =
        findIcgPoints(prepareIcg(dzdt, kRateHz), kR, 1200, rrMs, kRateHz, BeatOptions{});
    return points.c ? std::optional<int>(*points.c - kR) : std::nullopt;
}

TEST(IcgWindowsTest, CIsLookedForUpToTheEarlierOf350MsAnd55PercentOfTheCycle) {
    const struct {
        double rrMs;
        int endMs;
    } cases[] = {{600.0, 330}, {800.0, 350}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rrMs);
        for (const int peakMs : {c.endMs - 1, c.endMs}) {
            const std::optional<int> found = cAfterR(peakMs, c.rrMs);
            ASSERT_TRUE(found) << peakMs;
            EXPECT_LE(*found, peakMs);
            EXPECT_GE(*found, peakMs - 2);
        }
        EXPECT_FALSE(cAfterR(c.endMs + 3, c.rrMs));
    }
}

}  // namespace
}  // namespace examview

namespace examview {
namespace {

// A stretch held at one value for 20 ms that ends in a jump is bridged by the straight line to the
// sample after it; one sample shorter it stays, and so do one whose end moves no more than the
// signal after it (a flat baseline that starts to rise) and one that runs to the end.
TEST(IcgWindowsTest, AStretchHeldFor20MsThatEndsInAJumpIsBridged) {
    EXPECT_EQ(samplesFor(kHeldMs, 250.0), 5);
    std::vector<float> held{1, 3, 3, 3, 3, 3, 8, 9, 2, 2, 2,  2, 9, 9, 0, 0, 0,
                            0, 0, 2, 4, 4, 4, 4, 4, 4, 9, 15, 4, 4, 4, 4, 4, 4};
    bridgeHeldStretches(held, 5);
    EXPECT_EQ(held, (std::vector<float>{1, 3, 4, 5, 6, 7, 8, 9, 2, 2, 2,  2, 9, 9, 0, 0, 0,
                                        0, 0, 2, 4, 4, 4, 4, 4, 4, 9, 15, 4, 4, 4, 4, 4, 4}));
}

// A recorder that held dZ/dt for 40 ms on the upstroke, from 10 ms after its kink: without the
// bridge the held top and the jump after it make a foot some 30 ms late.
TEST(IcgWindowsTest, AStretchHeldOnTheUpstrokeLeavesB) {
    std::vector<double> dzdt = kinkedAt(100);
    const std::optional<int> clean = bAfterR(100);
    ASSERT_TRUE(clean);
    const int from = kR + 110;
    for (int i = from; i < from + 40; ++i)
        dzdt[static_cast<std::size_t>(i)] = dzdt[static_cast<std::size_t>(from)];
    const IcgPoints points =
        findIcgPoints(prepareIcg(dzdt, kRateHz), kR, 1200, 800.0, kRateHz, BeatOptions{});
    ASSERT_TRUE(points.b);
    EXPECT_NEAR(*points.b - kR, *clean, 5);
}

}  // namespace
}  // namespace examview

namespace examview {
namespace {

// A beat with a trough at 400 ms after R and a deeper one at 500 ms, the dZ/dt rising between
// them, both inside the X window.
IcgSignals twoTroughs() {
    return prepareIcg(
        straightThrough(
            {{0, 0}, {100, 0}, {180, 2000}, {400, -700}, {450, -300}, {500, -900}, {700, 0}}),
        kRateHz);
}

// On a noisy beat that no averaged beat guides, X is the first trough when the later one is
// deeper by no more than the noise's RMS and the dZ/dt rises between them by more than that;
// otherwise, and on a quiet beat, the deepest.
TEST(IcgWindowsTest, ANoisyBeatsXIsTheFirstTroughAsDeepWithinTheNoise) {
    const IcgSignals clean = twoTroughs();
    const IcgPoints quiet = findIcgPoints(clean, kR, 1200, 800.0, kRateHz, BeatOptions{});
    ASSERT_TRUE(quiet.b && quiet.c && quiet.x);
    const int later = *quiet.x;
    const auto bottomNear = [&](int at) {
        int bottom = at - 10;
        for (int i = at - 10; i <= at + 10; ++i)
            bottom = clean.level[i] < clean.level[bottom] ? i : bottom;
        return bottom;
    };
    ASSERT_EQ(later, bottomNear(kR + 500));
    const int first = bottomNear(kR + 400);
    const double rise = clean.level[*quiet.c] - clean.level[*quiet.b];
    const double deeper = clean.level[first] - clean.level[later];
    double between = -1e9;
    for (int i = first; i < later; ++i)
        between = std::max<double>(between, clean.level[i] - clean.level[first]);
    ASSERT_GT(deeper / rise, kNoisyBOverRise);
    ASSERT_GT(between, 1.05 * deeper);
    const struct {
        double noise;  // RMS, of the rise
        int x;
    } cases[] = {{0.99 * deeper / rise, later},
                 {1.01 * deeper / rise, first},
                 {0.99 * between / rise, first},
                 {1.01 * between / rise, later}};
    for (const auto& one : cases) {
        SCOPED_TRACE(one.noise);
        IcgSignals icg = clean;
        testing::addNoiseBefore(icg, *quiet.b, one.noise * rise);
        const IcgPoints points = findIcgPoints(icg, kR, 1200, 800.0, kRateHz, BeatOptions{});
        EXPECT_EQ(points.b, quiet.b);
        EXPECT_EQ(points.x, one.x);
    }
    // Guided by the averaged beat's X, the beat keeps the trough near it.
    IcgSignals icg = clean;
    testing::addNoiseBefore(icg, *quiet.b, 1.01 * deeper);
    ExpectedPoints expected;
    expected.xMs = later - kR;
    EXPECT_EQ(findIcgPoints(icg, kR, 1200, 800.0, kRateHz, BeatOptions{}, expected).x, later);
}

}  // namespace
}  // namespace examview
