#include "jobs/beats_job.h"

#include <gtest/gtest.h>

#include "beats/beat_summary.h"
#include "corrections/corrections_file.h"
#include "exam/exam_file.h"
#include "job_fixture.h"
#include "temp_folder.h"

namespace examview {
namespace {

using testing::kCorrectionsWithAWarning;
using testing::kRealExam;
using testing::kTenfoldGain;
using testing::TempFolder;

std::vector<std::string> textsOf(const BeatsOutcome& outcome) {
    return outcome.warnings.texts(englishText);
}

FileOptions at1000Hz() {
    FileOptions options;
    options.rateHz = 1000;
    return options;
}

// The examination read by the job and the one handed in read alike: the same beats, the same
// warnings of every kind (the examination's, the corrections beside it, the marks).
TEST(BeatsJobTest, APathAndTheRecordReadFromItGiveTheSameOutcome) {
    TempFolder temp;
    const std::string file = testing::longerExam(temp, "e.dat");
    testing::writeBytes(correctionsPathFor(file), kCorrectionsWithAWarning);
    FileOptions options = at1000Hz();
    options.calibration.icgGainOhmPerSPerCount = kTenfoldGain;
    options.calibration.z0Ohm = 25;
    BeatsOutcome byPath;
    beatsJob(JobInput::atPath(file), options, byPath);
    ExamInput read = readSizedExamInput(file);
    BeatsOutcome byRecord;
    beatsJob(JobInput{file, read.record, read.bytes}, options, byRecord);
    ASSERT_TRUE(byPath.beats && byRecord.beats);
    EXPECT_EQ(byPath.beats->analysis.beats.size(), byRecord.beats->analysis.beats.size());
    EXPECT_EQ(byPath.beats->correctionsFile, correctionsPathFor(file));
    EXPECT_EQ(textsOf(byPath), textsOf(byRecord));
    EXPECT_EQ(textsOf(byPath),
              (std::vector<std::string>{
                  "may not be an examination: 56545 bytes where an examination holds 56544",
                  correctionsPathFor(file) +
                      ": no beat is found at R 17 any more: its corrections (b 40) are not applied",
                  "implausible results, check the calibration: stroke volume outside 20-250 ml; "
                  "cardiac output outside 1-20 l/min"}));
    EXPECT_EQ(byPath.warnings.implausible, implausibleMarks(byPath.beats->analysis));
}

// The rate check's warning is the analysis's own, and "none" follows no corrections beside.
TEST(BeatsJobTest, TheRateChecksWarningIsTheAnalysisOwn) {
    TempFolder temp;
    const std::string file = temp.path("e.dat");
    testing::writeBytes(file, testing::readBytes(kRealExam));
    testing::writeBytes(correctionsPathFor(file), kCorrectionsWithAWarning);
    FileOptions options = at1000Hz();
    options.rateHz = 500;
    options.corrections = kNoCorrections;
    BeatsOutcome outcome;
    beatsJob(JobInput::atPath(file), options, outcome);
    ASSERT_TRUE(outcome.beats && outcome.beats->analysis.summary.rateWarning);
    EXPECT_EQ(outcome.beats->correctionsFile, "");
    EXPECT_EQ(textsOf(outcome), std::vector<std::string>{
                                    rateWarningText(*outcome.beats->analysis.summary.rateWarning)});
}

// A job that fails half way keeps what it had: the record and the examination's warning when
// the corrections cannot be read; nothing when the input is no examination.
TEST(BeatsJobTest, AFailureLeavesWhatWasDoneBeforeIt) {
    TempFolder temp;
    const std::string file = testing::longerExam(temp, "e.dat");
    testing::writeBytes(correctionsPathFor(file), "{");
    BeatsOutcome outcome;
    EXPECT_THROW(beatsJob(JobInput::atPath(file), at1000Hz(), outcome), CorrectionsError);
    EXPECT_TRUE(outcome.record);
    EXPECT_FALSE(outcome.beats);
    EXPECT_EQ(textsOf(outcome),
              std::vector<std::string>{
                  "may not be an examination: 56545 bytes where an examination holds 56544"});

    const std::string noise = temp.path("noise.dat");
    testing::writeBytes(noise, std::string(kRecordSize, '\x7f'));
    BeatsOutcome none;
    EXPECT_THROW(beatsJob(JobInput::atPath(noise), at1000Hz(), none), ExamInputError);
    EXPECT_FALSE(none.record);
    EXPECT_TRUE(textsOf(none).empty());
}

}  // namespace
}  // namespace examview
