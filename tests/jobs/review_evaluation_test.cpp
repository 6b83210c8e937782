#include "jobs/review_evaluation.h"

#include <gtest/gtest.h>

#include "corrections/corrections_file.h"
#include "exam/exam_file.h"
#include "job_fixture.h"
#include "jobs/beats_job.h"
#include "temp_folder.h"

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

// A review opened on an examination and the corrections beside it warns as examtool's beats do
// for them: the examination check's, the corrections' (named by their file), the rate's and the
// implausible marks, in the same words.
TEST(ReviewEvaluationTest, WarnsAsTheBeatsJobDoesForTheSameExaminationAndCorrections) {
    testing::TempFolder temp;
    const std::string file = testing::longerExam(temp, "e.dat");
    testing::writeBytes(correctionsPathFor(file), testing::kCorrectionsWithAWarning);
    for (const double rateHz : {1000.0, 500.0}) {
        FileOptions options;
        options.rateHz = rateHz;
        options.calibration.icgGainOhmPerSPerCount = testing::kTenfoldGain;
        options.calibration.z0Ohm = 25;
        BeatsOutcome beats;
        beatsJob(JobInput::atPath(file), options, beats);

        const JobInput input = JobInput::atPath(file);
        FileWarnings warnings;
        const std::shared_ptr<const ExamRecord> record = checkedRecord(input, warnings);
        const ReviewCorrections corrections = reviewCorrections(input, options);
        EXPECT_EQ(corrections.file, correctionsPathFor(file));
        EXPECT_EQ(corrections.refusal, "");
        ReviewEvaluation review(*record, rateHz, options.calibration, options.beat, corrections);
        review.evaluate(*record, corrections.loaded.corrections, warnings);
        EXPECT_EQ(warnings.texts(englishText), beats.warnings.texts(englishText)) << rateHz;
        EXPECT_EQ(warnings.examination.size(), 1u);
        EXPECT_FALSE(warnings.corrections.empty());
        EXPECT_EQ(warnings.rate.has_value(), rateHz == 500) << rateHz;
        EXPECT_EQ(warnings.implausible.empty(), rateHz == 500) << rateHz;
    }
}

// Without a file beside the examination, or with one that cannot be used (a refusal), the
// review starts from corrections of its own rate and rule.
TEST(ReviewEvaluationTest, ACorrectionsFileThatCannotBeUsedIsARefusalAndTheReviewStartsAfresh) {
    testing::TempFolder temp;
    const std::string file = temp.path("e.dat");
    testing::writeBytes(file, testing::readBytes(testing::kRealExam));
    FileOptions options;
    options.rateHz = 500;
    options.beat.bRule = BRule::kDrost2022;
    for (const char* text : {static_cast<const char*>(nullptr), "{"}) {
        if (text != nullptr) {
            testing::writeBytes(correctionsPathFor(file), text);
        }
        const ReviewCorrections corrections = reviewCorrections(JobInput::atPath(file), options);
        EXPECT_EQ(corrections.file, correctionsPathFor(file));
        EXPECT_EQ(corrections.refusal.empty(), text == nullptr);
        EXPECT_FALSE(corrections.loaded.stamp);
        EXPECT_TRUE(corrections.loaded.corrections.empty());
        EXPECT_EQ(corrections.loaded.corrections.rateHz, 500);
        EXPECT_EQ(corrections.loaded.corrections.bRule, nameOf(BRule::kDrost2022));
    }
}

}  // namespace
}  // namespace examview
