#include "beats/beat_plausibility.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "beats/beat_reasons.h"
#include "synthetic_beats.h"

namespace examview {
namespace {

testing::SyntheticBeats steadyBeats(std::vector<double> rrMs) {
    testing::SyntheticBeats beats;
    beats.rrMs = std::move(rrMs);
    return beats;
}

bool has(const Beat& beat, ReasonCode reason) {
    return std::any_of(beat.reasons.begin(), beat.reasons.end(),
                       [&](const Reason& known) { return known.code == reason; });
}

struct JumpCase {
    const char* name;
    std::vector<double> rrMs;
    int bShift;  // samples, on beat 3
    int xShift;
    bool pepJump;
    bool lvetJump;
};

// A corrected or misplaced point of one beat, judged against its neighbours.
TEST(BeatPlausibilityTest, AJumpAtASteadyRrIsSetAsideWithItsReason) {
    const JumpCase cases[] = {
        // PEP about 130 ms, LVET 300 ms at 1000 Hz.
        {"LVET 300 to 180 ms", {800, 800, 800, 800, 800, 800}, 0, -120, false, true},
        {"PEP 130 to 190 ms", {800, 800, 800, 800, 800, 800}, 60, 60, true, false},
        {"LVET 300 to 240 ms, within 25 %", {800, 800, 800, 800, 800, 800}, 0, -60, false, false},
        // The RR into beat 3 is 15 % longer than its neighbours': not steady, not judged.
        {"LVET jump at an unsteady RR", {800, 800, 920, 800, 800, 800}, 0, -120, false, false},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ExamRecord record = steadyBeats(c.rrMs).builder().record();
        std::vector<BeatPoints> points = findBeatPoints(record, 1000.0);
        ASSERT_EQ(points.size(), 7u);
        *points[3].b += c.bShift;
        *points[3].x += c.xShift;
        const BeatAnalysis analysis = evaluateBeats(record, 1000.0, points);
        for (std::size_t i = 0; i < analysis.beats.size(); ++i) {
            const Beat& beat = analysis.beats[i];
            EXPECT_EQ(has(beat, ReasonCode::PepJump), i == 3 && c.pepJump) << i;
            EXPECT_EQ(has(beat, ReasonCode::LvetJump), i == 3 && c.lvetJump) << i;
        }
        EXPECT_EQ(analysis.beats[3].accepted, !c.pepJump && !c.lvetJump);
    }
}

// Every beat's B moved 20 ms later by hand: the averaged beat, found on the record, no longer
// agrees with the beats, and the summary says where.
TEST(BeatPlausibilityTest, TheSummarySaysWhereTheAveragedBeatDisagrees) {
    const ExamRecord record = steadyBeats({800, 800, 800, 800, 800, 800}).builder().record();
    std::vector<BeatPoints> points = findBeatPoints(record, 1000.0);
    EXPECT_TRUE(evaluateBeats(record, 1000.0, points).summary.disagreements.empty());
    for (BeatPoints& beat : points)
        *beat.b += 20;
    const BeatAnalysis moved = evaluateBeats(record, 1000.0, points);
    EXPECT_EQ(moved.summary.accepted, 7);
    EXPECT_EQ(moved.summary.disagreements,
              (std::vector<std::string>{
                  "PEP of the averaged beat differs from the beats' median by more than 10 ms",
                  "R to B of the averaged beat differs from the beats' median by more than 10 ms",
                  "LVET of the averaged beat differs from the beats' median by more than 10 ms"}));
}

}  // namespace
}  // namespace examview
