#include "jobs/export_job.h"

#include <gtest/gtest.h>

#include "jobs/analyze_job.h"
#include "record_builder.h"
#include "temp_folder.h"

namespace examview {
namespace {

using testing::RecordBuilder;
using testing::TempFolder;

// 500 M peaks within four seconds: the window's Z walk fails after its first marker.
std::shared_ptr<const ExamRecord> crowdedMarkers() {
    RecordBuilder many;
    many.examinationHeader();
    for (int k = 2; k <= 7000; k += 2) {
        many.sample(2, k, 20);
    }
    many.sample(1, 1, 5);
    return std::make_shared<const ExamRecord>(many.record());
}

// The formats are written with the markers there are; those the failed analysis could not give
// are a refusal, in one message with any other.
TEST(ExportJobTest, TheWindowsMarkersAfterAFailureAreARefusalAfterTheFormatsAreWritten) {
    TempFolder temp;
    const JobInput input{"", crowdedMarkers(), kRecordSize};
    ExportRequest request;
    request.settings.rateHz = 250;
    request.windowMarkers = true;
    ExportFiles files(InputFiles({}), {"", "", temp.path("e.csv")});
    ExportOutcome outcome;
    exportJob(input, request, files, outcome);
    EXPECT_EQ(outcome.written.files,
              (std::vector<std::string>{temp.path("e.csv"), temp.path("e-markers.csv")}));
    const std::string failure = *analyzeJob(input).error;
    EXPECT_EQ(outcome.refusal(), failure + " (the window's markers after it are missing)");
    outcome.written.refused.push_back("EDF+ not written: too long");
    EXPECT_EQ(outcome.refusal(),
              failure + " (the window's markers after it are missing); EDF+ not written: too long");

    ExportFiles without(InputFiles({}), {"", "", temp.path("f.csv")});
    ExportOutcome plain;
    request.windowMarkers = false;
    exportJob(input, request, without, plain);
    EXPECT_EQ(plain.refusal(), "");
}

}  // namespace
}  // namespace examview
