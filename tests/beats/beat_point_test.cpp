#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>

#include "beats/beat_analysis.h"
#include "beats/beat_point.h"

namespace examview {
namespace {

// Each point reaches its own member of a beat and of its points, under its own letter and key,
// in the order of the beat.
TEST(BeatPointTest, EachPointIsItsOwnMemberLetterAndKey) {
    const struct {
        BeatPoint point;
        const char* letter;
        const char* key;
        std::optional<int> Beat::*member;
    } cases[] = {{BeatPoint::Q, "Q", "q", &Beat::q},
                 {BeatPoint::R, "R", "r", &Beat::r},
                 {BeatPoint::B, "B", "b", &Beat::b},
                 {BeatPoint::C, "C", "c", &Beat::c},
                 {BeatPoint::X, "X", "x", &Beat::x}};
    ASSERT_EQ(std::size(kBeatPoints), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.letter);
        EXPECT_EQ(kBeatPoints[i], c.point);
        EXPECT_STREQ(pointLetter(c.point), c.letter);
        EXPECT_STREQ(pointKey(c.point), c.key);
        Beat beat;
        BeatPoints points;
        pointOf(beat, c.point) = 100 + static_cast<int>(i);
        pointOf(points, c.point) = 200 + static_cast<int>(i);
        EXPECT_EQ(beat.*c.member, 100 + static_cast<int>(i));
        const Beat& shown = beat;
        EXPECT_EQ(pointOf(shown, c.point), 100 + static_cast<int>(i));
        for (const BeatPoint other : kBeatPoints) {
            if (other != c.point) {
                EXPECT_FALSE(pointOf(beat, other));
                EXPECT_FALSE(pointOf(points, other));
            }
        }
        beat.corrected = {"accepted", c.key};
        for (const BeatPoint other : kBeatPoints)
            EXPECT_EQ(isCorrected(beat.corrected, other), other == c.point);
    }
}

// What holds R apart (a user's corrections name the beat by it) has no R to give; the averaged
// beat's R lies at 0 ms, and is no value to set.
TEST(BeatPointTest, RIsNoPlacedPoint) {
    struct Placed {
        int r = 0;
        std::optional<int> q, b, c, x;
    } placed;
    for (const BeatPoint point : kPlacedPoints)
        EXPECT_FALSE(pointOf(placed, point));
    EXPECT_THROW(pointOf(placed, BeatPoint::R), std::logic_error);
    AveragedBeat average;
    average.bMs = 58.0;
    const AveragedBeat& shown = average;
    EXPECT_EQ(pointMsOf(shown, BeatPoint::R), 0.0);
    EXPECT_EQ(pointMsOf(shown, BeatPoint::B), 58.0);
    EXPECT_FALSE(pointMsOf(shown, BeatPoint::Q));
    pointMsOf(average, BeatPoint::X) = 300.0;
    EXPECT_EQ(average.xMs, 300.0);
    EXPECT_THROW(pointMsOf(average, BeatPoint::R), std::logic_error);
}

}  // namespace
}  // namespace examview
