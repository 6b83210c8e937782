#include "jobs/review_evaluation.h"

#include <gtest/gtest.h>

#include "exam/exam_file.h"
#include "job_fixture.h"

namespace examview {
namespace {

std::vector<std::optional<int>> bsOf(const BeatAnalysis& analysis) {
    std::vector<std::optional<int>> bs;
    for (const Beat& beat : analysis.beats) {
        bs.push_back(beat.b);
    }
    return bs;
}

// The B of every beat as a fresh analysis with `rule` places it.
std::vector<std::optional<int>> bsWith(const ExamRecord& record, BRule rule) {
    BeatOptions options;
    options.bRule = rule;
    return bsOf(evaluateBeats(record, 1000, findBeatPoints(record, 1000, options), {}, options));
}

// The rule saved with the corrections stands where none was chosen: the points are found again
// for it, and again for the given rule when the saved one is taken back; a chosen rule stays.
TEST(ReviewEvaluationTest, FindsThePointsAgainForTheSavedRuleWhereNoneWasChosen) {
    const ExamRecord record = readExamFile(testing::kRealExam);
    ASSERT_NE(bsWith(record, BRule::kSteepOnset), bsWith(record, BRule::kDrost2022));
    Corrections saved;
    saved.calibration.bRule = BRule::kDrost2022;
    FileWarnings warnings;
    ReviewEvaluation given(record, 1000, {}, BeatOptions{}, {});
    EXPECT_EQ(bsOf(given.evaluate(record, {}, warnings).analysis),
              bsWith(record, BRule::kSteepOnset));
    EXPECT_EQ(bsOf(given.evaluate(record, saved, warnings).analysis),
              bsWith(record, BRule::kDrost2022));
    EXPECT_EQ(given.used().bRule, BRule::kDrost2022);
    EXPECT_EQ(bsOf(given.evaluate(record, {}, warnings).analysis),
              bsWith(record, BRule::kSteepOnset));

    BeatOptions chosen;
    chosen.bRuleChosen = true;
    ReviewEvaluation kept(record, 1000, {}, chosen, {});
    EXPECT_EQ(bsOf(kept.evaluate(record, saved, warnings).analysis),
              bsWith(record, BRule::kSteepOnset));
    EXPECT_EQ(kept.used().bRule, BRule::kSteepOnset);
}

}  // namespace
}  // namespace examview
