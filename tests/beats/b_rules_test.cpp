#include "beats/b_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "beats/icg_points.h"
#include "straight_beats.h"

namespace examview {
namespace {

constexpr double kRateHz = 1000.0;
constexpr int kR = 200;
constexpr int kC = kR + 180;

std::vector<double> straightThrough(const std::vector<std::pair<double, double>>& knots) {
    return testing::straightThrough(kR, knots);
}

// dZ/dt rises to 450, falls into a notch of 300 at 100 ms after R, then rises to C; each stretch
// a half cosine, so that every knot is an extreme of the curve.
std::vector<double> notchBeat() {
    const std::pair<double, double> knots[] = {{0, 0},      {60, 450},   {100, 300},
                                               {180, 2000}, {480, -700}, {700, 0}};
    std::vector<double> dzdt(1200, 0.0);
    for (std::size_t k = 1; k < std::size(knots); ++k) {
        for (int i = kR + static_cast<int>(knots[k - 1].first);
             i <= kR + static_cast<int>(knots[k].first); ++i) {
            const double u = (i - kR - knots[k - 1].first) / (knots[k].first - knots[k - 1].first);
            const double w = (1.0 - std::cos(3.14159265358979 * u)) / 2.0;
            dzdt[static_cast<std::size_t>(i)] =
                knots[k - 1].second + w * (knots[k].second - knots[k - 1].second);
        }
    }
    return dzdt;
}

// dZ/dt flat until 100 ms after R, then a straight rise to C: a kink and nothing else.
std::vector<double> kinkBeat() {
    return straightThrough({{0, 0}, {100, 0}, {180, 2000}, {480, -700}, {700, 0}});
}

// dZ/dt flat until 60 ms after R, then a slow ramp to 300 at 120 ms and a steep rise to C: the
// rules that look for where the rise starts and those that look for where it turns steep part.
std::vector<double> rampBeat() {
    return straightThrough({{0, 0}, {60, 0}, {120, 300}, {180, 2000}, {480, -700}, {700, 0}});
}

struct RuleCase {
    const char* rule;  // its name, as a user gives it
    std::vector<double> (*beat)();
    double expectedMs;  // after R
    const char* why;
};

// Each published rule, by the name a user gives, on a beat whose B its paper makes plain.
TEST(BRulesTest, EachRuleFindsTheBItsPaperDescribes) {
    const RuleCase cases[] = {
        {"debski1993", notchBeat, 100, "the reversal of d2Z/dt2 before C: the notch"},
        {"upstroke", notchBeat, 100, "where the upstroke to C starts: the notch"},
        {"steep-onset", notchBeat, 100, "where the steep upstroke starts: the notch"},
        {"arbol2017-d2", notchBeat, 80, "the least d2Z/dt2 before C: midway down into the notch"},
        {"drost2022", kinkBeat, 100, "the farthest point below the chord to C: the kink"},
        {"arbol2017-d3", kinkBeat, 100, "the greatest d3Z/dt3 before C: the kink"},
        // RB = 1.233 x 180 - 0.0032 x 180^2 - 31.59 = 86.67 ms.
        {"lozano2007", kinkBeat, 87, "RB from RC = 180 ms by the regression"},
        {"drost2022", rampBeat, 120, "the farthest point below the chord to C: the ramp's knee"},
        {"debski1993", rampBeat, 50,
         "walking back from C, the first reversal of d2Z/dt2: where the ramp leaves the flat"},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + ": " + c.why);
        const std::optional<BRule> rule = bRuleNamed(c.rule);
        ASSERT_TRUE(rule);
        const IcgSignals icg = prepareIcg(c.beat(), kRateHz);
        const IcgPoints points = findIcgPoints(icg, kR, 1200, 800.0, kRateHz, BeatOptions{*rule});
        ASSERT_TRUE(points.c && points.b);
        // The conditioning moves a corner peak by up to 3 ms towards its slower side.
        EXPECT_NEAR(*points.c, kC, 3);
        // The 20 ms smoothing moves the bottom of a lopsided notch by a few ms.
        EXPECT_NEAR(*points.b - kR, c.expectedMs, 5.0);
    }
}

TEST(BRulesTest, NamesReadBackAndUnknownNamesAreNone) {
    ASSERT_EQ(bRuleNames().size(), 7u);
    for (const std::string& name : bRuleNames())
        EXPECT_EQ(nameOf(*bRuleNamed(name)), name);
    EXPECT_EQ(nameOf(BeatOptions{}.bRule), "steep-onset");
    EXPECT_FALSE(bRuleNamed("drost"));
    EXPECT_FALSE(bRuleNamed(""));
}

// C just after R leaves the rules no room: no B rather than one outside R to C.
TEST(BRulesTest, NoRoomBetweenRAndCGivesNoB) {
    const IcgSignals icg = prepareIcg(kinkBeat(), kRateHz);
    for (const std::string& name : bRuleNames()) {
        EXPECT_FALSE(findB(*bRuleNamed(name), icg, kR, kR + 2, kRateHz)) << name;
    }
}

}  // namespace
}  // namespace examview
