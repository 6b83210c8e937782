/*
 * Compares the canvas calls and warnings of reviewPageJob with those of a beatsJob run followed by
 * drawReviewPage on the same input and options, and checks that a refused input leaves the canvas
 * untouched.
 */
#include "jobs/review_page_job.h"

#include <gtest/gtest.h>

#include "exam/exam_file.h"
#include "job_fixture.h"
#include "recording_canvas.h"
#include "review_page/review_page.h"
#include "temp_folder.h"

namespace examview {
namespace {

using testing::RecordingCanvas;
using testing::TempFolder;

// The page is the review of the beats the beats job finds, with their warnings.
TEST(ReviewPageJobTest, DrawsTheBeatsOfTheBeatsJobWithTheirWarnings) {
    TempFolder temp;
    const std::string file = testing::longerExam(temp, "e.dat");
    FileOptions options;
    options.rateHz = 1000;
    const ReviewPage page = a4Landscape(100);
    RecordingCanvas drawn;
    BeatsOutcome outcome;
    reviewPageJob(drawn, page, JobInput::atPath(file), options, outcome);
    BeatsOutcome beats;
    beatsJob(JobInput::atPath(file), options, beats);
    RecordingCanvas expected;
    drawReviewPage(expected, page, ReviewSubject{*beats.record, file, beats.beats->analysis});
    EXPECT_EQ(drawn.calls(), expected.calls());
    EXPECT_EQ(outcome.warnings.texts(englishText), beats.warnings.texts(englishText));
    // Keeps the comparison above from passing on two empty lists: the copy's one extra byte must
    // give exactly one examination warning.
    EXPECT_EQ(outcome.warnings.examination.size(), 1u);
}

// An input that is no examination draws nothing.
TEST(ReviewPageJobTest, NothingIsDrawnOfWhatIsNoExamination) {
    TempFolder temp;
    const std::string noise = temp.path("noise.dat");
    // The noise is exactly as long as a record, so its content is what gets it refused, not its
    // length.
    testing::writeBytes(noise, std::string(kRecordSize, '\x7f'));
    RecordingCanvas drawn;
    BeatsOutcome outcome;
    FileOptions options;
    options.rateHz = 1000;
    EXPECT_THROW(reviewPageJob(drawn, a4Landscape(100), JobInput::atPath(noise), options, outcome),
                 ExamInputError);
    EXPECT_TRUE(drawn.calls().empty());
}

}  // namespace
}  // namespace examview
