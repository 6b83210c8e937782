#include "export/edf_export.h"

#include <gtest/gtest.h>

#include "edf_reader.h"
#include "export/edf_annotations.h"
#include "export/export_error.h"
#include "export_fixture.h"
#include "temp_folder.h"

namespace examview {
namespace {

using testing::bytesOf;
using testing::EdfReader;
using testing::exportEdf;
using testing::exportFixture;

// The sample (0-based) that an onset in 100 ns falls on at `rateHz`, by truncation and by
// rounding: readers do either.
std::pair<long long, long long> sampleOf(long long onset, long long rateHz) {
    const __int128 scaled = static_cast<__int128>(onset) * rateHz;
    return {static_cast<long long>(scaled / EDFLIB_TIME_DIMENSION),
            static_cast<long long>((scaled + EDFLIB_TIME_DIMENSION / 2) / EDFLIB_TIME_DIMENSION)};
}

TEST(EdfExportTest, EveryRateReadsBackSampleForSampleWithExactOnsets) {
    testing::TempFolder temp;
    for (const long long rateHz : {1, 3, 300, 360, 500, 512, 600, 720, 1000, 1024, 20000, 100000}) {
        SCOPED_TRACE(rateHz);
        ExportContent content = exportFixture(static_cast<double>(rateHz));
        content.start = RecordStart{2024, 3, 12, 14, 5, 0};
        const std::string path = temp.path(std::to_string(rateHz) + ".edf");
        exportEdf(content, path);

        EdfReader edf(path);
        ASSERT_TRUE(edf.open()) << "EDFlib error " << edf.header().filetype;
        const edf_hdr_struct& header = edf.header();
        EXPECT_EQ(header.filetype, EDFLIB_FILETYPE_EDFPLUS);
        ASSERT_EQ(header.edfsignals, 3);
        // The header states the rate exactly: samples per record over the record's duration.
        EXPECT_EQ(header.signalparam[0].smp_in_datarecord * EDFLIB_TIME_DIMENSION,
                  rateHz * header.datarecord_duration);
        EXPECT_EQ(header.datarecord_duration % 100, 0);  // whole 10 us
        // The test's own order of the channels, not the writers' channelOf.
        const Channel* channels[] = {&content.record.Channel1, &content.record.Channel2,
                                     &content.record.Channel3};
        for (int signal = 0; signal < 3; ++signal) {
            const std::vector<int> samples = edf.samples(signal);
            const auto& expected = channels[signal]->samples;
            ASSERT_GE(samples.size(), expected.size());
            EXPECT_LT(samples.size() - expected.size(),
                      static_cast<std::size_t>(header.signalparam[signal].smp_in_datarecord));
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), samples.begin()));
            // The padding repeats the last sample.
            EXPECT_TRUE(std::all_of(samples.begin() + kSamplesPerChannel, samples.end(),
                                    [&](int s) { return s == expected.back(); }));
        }
        EXPECT_EQ(header.startdate_year, 2024);
        EXPECT_EQ(header.startdate_month, 3);
        EXPECT_EQ(header.startdate_day, 12);
        EXPECT_EQ(header.starttime_hour, 14);
        EXPECT_EQ(header.starttime_minute, 5);
        const std::string recording = "Startdate 12-MAR-2024 X X " + kEdfEquipment + " ";
        EXPECT_EQ(bytesOf(path).substr(88, recording.size()), recording);

        const std::vector<edf_annotation_struct> annotations = edf.annotations();
        ASSERT_EQ(annotations.size(), content.annotations.size() + 1);
        for (std::size_t i = 0; i < content.annotations.size(); ++i) {
            const ExportAnnotation& expected = content.annotations[i];
            EXPECT_STREQ(annotations[i].annotation, expected.text.c_str());
            const auto [truncated, rounded] = sampleOf(annotations[i].onset, rateHz);
            EXPECT_EQ(truncated, expected.sample - 1) << expected.text << " " << expected.sample;
            EXPECT_EQ(rounded, expected.sample - 1) << expected.text << " " << expected.sample;
        }
        EXPECT_STREQ(annotations.back().annotation, kEdfRecordingEnds);
        EXPECT_EQ(sampleOf(annotations.back().onset, rateHz).first, kSamplesPerChannel);
    }
}

TEST(EdfExportTest, FractionalRatesStateTheirRecordDurationExactly) {
    testing::TempFolder temp;
    const struct {
        double rateHz;
        const char* duration;  // the header's field, seconds
        int samplesPerRecord;
    } cases[] = {{2.5, "1.2     ", 3},
                 {7.5, "1.2     ", 9},
                 {992.5, "1.2     ", 1191},
                 {0.5, "2       ", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rateHz);
        const std::string path = temp.path(std::to_string(c.rateHz) + ".edf");
        exportEdf(exportFixture(c.rateHz), path);
        EXPECT_EQ(bytesOf(path).substr(244, 8), c.duration);
        EdfReader edf(path);
        ASSERT_TRUE(edf.open()) << "EDFlib error " << edf.header().filetype;
        EXPECT_EQ(edf.header().signalparam[0].smp_in_datarecord, c.samplesPerRecord);
        EXPECT_EQ(edf.samples(0).size() % static_cast<std::size_t>(c.samplesPerRecord), 0u);
    }
}

TEST(EdfExportTest, AnUnknownStartIsEdfPlusUnknownDateAndTheBytesRepeat) {
    testing::TempFolder temp;
    const ExportContent content = exportFixture(500);
    exportEdf(content, temp.path("a.edf"));
    exportEdf(content, temp.path("b.edf"));
    const std::string bytes = bytesOf(temp.path("a.edf"));
    EXPECT_EQ(bytes, bytesOf(temp.path("b.edf")));
    const std::string recording = "Startdate X X X " + kEdfEquipment + " ";
    EXPECT_EQ(bytes.substr(88, recording.size()), recording);
    EXPECT_EQ(bytes.substr(168, 16), "01.01.8500.00.00");
    EXPECT_EQ(bytes.substr(8, 31), "15 X X Shevchenko_Taras        ");

    EdfReader edf(temp.path("a.edf"));
    ASSERT_TRUE(edf.open()) << "EDFlib error " << edf.header().filetype;
    EXPECT_EQ(edf.header().startdate_year, 1985);
}

TEST(EdfExportTest, LabelsUnitsAndGainsSetTheSignalHeaders) {
    testing::TempFolder temp;
    ExportContent content = exportFixture(1000);
    content.channels[0] = {"ЭКГ", "mV", {5, -3}};
    content.channels[1] = {"dZ/dt", "Ohm/s", {25, -4}};
    exportEdf(content, temp.path("scaled.edf"));
    EdfReader edf(temp.path("scaled.edf"));
    ASSERT_TRUE(edf.open());
    const edf_param_struct* signals = edf.header().signalparam;
    EXPECT_STREQ(signals[0].label, "EKG             ");
    EXPECT_STREQ(signals[0].physdimension, "mV      ");
    EXPECT_DOUBLE_EQ(signals[0].phys_max, 163.835);
    EXPECT_DOUBLE_EQ(signals[0].phys_min, -163.84);
    EXPECT_STREQ(signals[1].label, "dZ/dt           ");
    EXPECT_STREQ(signals[1].physdimension, "Ohm/s   ");
    EXPECT_DOUBLE_EQ(signals[1].phys_max, 81.9175);
    EXPECT_DOUBLE_EQ(signals[1].phys_min, -81.92);
    EXPECT_STREQ(signals[2].label, "Channel 3       ");
    EXPECT_DOUBLE_EQ(signals[2].phys_max, 32767);
    EXPECT_DOUBLE_EQ(signals[2].phys_min, -32768);
}

TEST(EdfExportTest, WhatIsCutToFitIsSaid) {
    testing::TempFolder temp;
    ExportContent content = exportFixture(1);
    EXPECT_TRUE(exportEdf(content, temp.path("whole.edf")).empty());
    content.channels[0] = {"Электрокардиограмма", "mV", {1, 0}};
    content.channels[1] = {"dZ/dt", "kOhm/min", {1, 0}};  // eight characters: not cut
    content.channels[2] = {"Z", "Ohm/(m2.s)", {1, 0}};
    content.patientName = std::string(30, 'W');  // "W"s already, no room lost in romanising
    content.patientCode = std::string(50, '7');
    // An annotation longer than EDFlib's 114-byte annotation signals widens them instead.
    const std::string longText = "R (set aside: " + std::string(300, 'r') + ")";
    content.annotations.back().text = longText;
    const std::vector<std::string> cuts = exportEdf(content, temp.path("cut.edf"));
    EXPECT_EQ(cuts,
              (std::vector<std::string>{
                  "the label of channel 1 \"Elektrokardiogramma\" is cut to 16 characters "
                  "for EDF+: \"Elektrokardiogra\"",
                  "the unit of channel 3 \"Ohm/(m2.s)\" is cut to 8 characters for EDF+: "
                  "\"Ohm/(m2.\"",
                  "the patient name \"" + std::string(30, 'W') +
                      "\" is cut to 25 characters for EDF+: \"" + std::string(25, 'W') + "\""}));
    EdfReader edf(temp.path("cut.edf"));
    ASSERT_TRUE(edf.open()) << "EDFlib error " << edf.header().filetype;
    EXPECT_EQ(edf.annotations()[6].annotation, longText);
    EXPECT_EQ(edf.annotations()[7].annotation, std::string(kEdfRecordingEnds));
    EXPECT_STREQ(edf.header().signalparam[1].physdimension, "kOhm/min");

    // A name of no-break spaces (an erased header, all 0xFF) has no Latin form.
    content.patientName = std::string(30 * 2, ' ');
    for (std::size_t i = 0; i < content.patientName.size(); i += 2) {
        content.patientName.replace(i, 2, "\u00A0");
    }
    EXPECT_EQ(exportEdf(content, temp.path("blank.edf")).back(),
              "the patient name has no Latin form; EDF+ states it as unknown (X)");
    content.patientName.clear();  // no name at all: nothing lost
    EXPECT_EQ(exportEdf(content, temp.path("none.edf")).size(), 2u);  // the label and the unit
}

TEST(EdfExportTest, CrowdedAnnotationsAllArriveInShorterRecords) {
    testing::TempFolder temp;
    for (const long long rateHz : {250, 100000}) {
        SCOPED_TRACE(rateHz);
        ExportContent content = exportFixture(static_cast<double>(rateHz));
        content.annotations.clear();
        for (int k = 2; k <= kSamplesPerChannel; k += 2) {
            content.annotations.push_back({k, "window M", 2, false});
        }
        exportEdf(content, temp.path("crowded.edf"));
        EdfReader edf(temp.path("crowded.edf"));
        ASSERT_TRUE(edf.open());
        const std::vector<edf_annotation_struct> annotations = edf.annotations();
        ASSERT_EQ(annotations.size(), content.annotations.size() + 1);
        for (std::size_t i = 0; i < content.annotations.size(); ++i) {
            EXPECT_EQ(sampleOf(annotations[i].onset, rateHz).first,
                      content.annotations[i].sample - 1);
        }
    }
}

TEST(EdfExportTest, RatesWithoutAnExactRecordAreRefused) {
    testing::TempFolder temp;
    EXPECT_THROW(exportEdf(exportFixture(333.33), temp.path("x.edf")), ExportError);
    EXPECT_FALSE(std::filesystem::exists(temp.path("x.edf")));
}

// An annotation lies in the data record that holds its sample: the first and the last sample of
// a record each in that record, whatever the record's length.
TEST(EdfExportTest, AnAnnotationIsInTheRecordOfItsSample) {
    for (const double rateHz : {1000.0, 250.0}) {
        SCOPED_TRACE(rateHz);
        const std::optional<EdfAnnotationPlan> plan =
            edfAnnotationPlan(sampleRateOf(rateHz), {{1, "first of 0", 1, true}});
        ASSERT_TRUE(plan);
        const int perRecord = plan->layout.samplesPerRecord;
        ASSERT_GT(plan->layout.records, 2);
        const std::vector<ExportAnnotation> annotations = {
            {1, "first of 0", 1, true},
            {perRecord, "last of 0", 1, true},
            {perRecord + 1, "first of 1", 1, true},
            {2 * perRecord, "last of 1", 1, true},
            {kSamplesPerChannel, "the last", 1, true}};
        const EdfAnnotationPlan placed = *edfAnnotationPlan(sampleRateOf(rateHz), annotations);
        ASSERT_EQ(placed.layout.samplesPerRecord, perRecord);
        const auto recordHolding = [&](const std::string& text) {
            for (std::size_t k = 0; k < placed.records.size(); ++k) {
                if (placed.records[k].find('\x14' + text + '\x14') != std::string::npos)
                    return static_cast<int>(k);
            }
            return -1;
        };
        EXPECT_EQ(recordHolding("first of 0"), 0);
        EXPECT_EQ(recordHolding("last of 0"), 0);
        EXPECT_EQ(recordHolding("first of 1"), 1);
        EXPECT_EQ(recordHolding("last of 1"), 1);
        EXPECT_EQ(recordHolding("the last"), (kSamplesPerChannel - 1) / perRecord);
    }
}

}  // namespace
}  // namespace examview
