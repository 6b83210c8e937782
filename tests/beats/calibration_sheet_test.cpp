#include "beats/calibration_sheet.h"

#include <gtest/gtest.h>

#include "russian_locale.h"

namespace examview {
namespace {

// A spreadsheet's export: a byte order mark, CR LF, quoted cells (one with a comma and a quote),
// columns in any case and order, empty cells, an empty row at the end.
TEST(CalibrationSheetTest, ReadsWhatSpreadsheetsWrite) {
    const std::string text =
        "\xEF\xBB\xBF"
        "Z0,File,ICG_gain, height ,electrode_distance\r\n"
        "25,a.dat,0.0005,180,\r\n"
        "\"31.5\",\"dir/b, \"\"x\"\".dat\",,,28\r\n"
        ",,,,\r\n";
    const std::vector<CalibrationRow> rows = parseCalibrationSheet(text, "cal.csv");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].line, 2);
    EXPECT_EQ(rows[0].file, "a.dat");
    EXPECT_EQ(rows[0].z0Ohm, 25.0);
    EXPECT_EQ(rows[0].icgGain, 0.0005);
    EXPECT_EQ(rows[0].heightCm, 180.0);
    EXPECT_FALSE(rows[0].electrodeDistanceCm);
    EXPECT_EQ(rows[1].line, 3);
    EXPECT_EQ(rows[1].file, "dir/b, \"x\".dat");
    EXPECT_EQ(rows[1].z0Ohm, 31.5);
    EXPECT_FALSE(rows[1].icgGain);
    EXPECT_EQ(rows[1].electrodeDistanceCm, 28.0);
}

// Where the decimal separator is a comma, spreadsheets split cells at semicolons.
TEST(CalibrationSheetTest, SemicolonsAllowDecimalCommas) {
    const std::vector<CalibrationRow> rows =
        parseCalibrationSheet("file;z0;cvp;weight\nb.dat;25,5;-2,5;70\n", "cal.csv");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].z0Ohm, 25.5);
    EXPECT_EQ(rows[0].cvpMmHg, -2.5);
    EXPECT_EQ(rows[0].weightKg, 70.0);
}

// The sheet's own separators decide, not the locale of whoever reads it.
TEST(CalibrationSheetTest, ARussianLocaleReadsTheSameNumbers) {
    const testing::RussianLocale russian;
    ASSERT_TRUE(russian.active()) << testing::kNoRussianLocale;
    const std::vector<CalibrationRow> rows =
        parseCalibrationSheet("file,z0,icg_gain\na.dat,25.5,0.0005\n", "cal.csv");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].z0Ohm, 25.5);
    EXPECT_EQ(rows[0].icgGain, 0.0005);
    EXPECT_EQ(parseCalibrationSheet("file;z0\nb.dat;25,5\n", "cal.csv")[0].z0Ohm, 25.5);
    EXPECT_THROW(parseCalibrationSheet("file,z0\nb.dat,\"25,5\"\n", "cal.csv"),
                 CalibrationSheetError);
}

TEST(CalibrationSheetTest, MistakesNameTheLineAndTheCell) {
    const std::pair<const char*, const char*> cases[] = {
        {"name,z0\na.dat,25\n", "cal.csv line 1: unknown column \"name\""},
        {"z0\n25\n", "cal.csv: the header row has no column \"file\""},
        {"", "cal.csv: no header row"},
        {"file,z0\na.dat,25\nb.dat,2 5\n", "cal.csv line 3: z0 \"2 5\" is no number"},
        {"file,z0\r\n\r\na.dat,abc\r\n", "cal.csv line 3: z0 \"abc\" is no number"},
        {"file,z0\na.dat,0\n", "cal.csv line 2: z0 must be a finite number above 0 Ohm, not 0"},
        {"file,rho\na.dat,-135\n", "cal.csv line 2: rho must be a finite number above 0 Ohm cm"},
        {"file,icg_gain\na.dat,nan\n", "cal.csv line 2: icg_gain must be a finite number above 0"},
        {"file,z0\na.dat,inf\n", "cal.csv line 2: z0 must be a finite number above 0 Ohm"},
        {"file,cvp\na.dat,41\n", "cal.csv line 2: cvp must be from -10 to 40 mmHg, not 41"},
        {"file,z0\na.dat,1e999\n", "cal.csv line 2: z0 \"1e999\" is no number"},
        {"file,z0\n\"a.dat,25\n", "cal.csv line 2: a quote is not closed"},
        {"file,z0\na.dat,25,3\n", "cal.csv line 2: more cells than the header has columns"},
        {"file,z0\n,25\n", "cal.csv line 2: the row names no file"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        try {
            parseCalibrationSheet(text, "cal.csv");
            ADD_FAILURE() << "no error";
        } catch (const CalibrationSheetError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(message, 0), 0u) << error.what();
        }
    }
}

// A row names an input by the path given, or by the file's name when it names no folder.
TEST(CalibrationSheetTest, RowsMatchTheInputByPathOrByName) {
    const std::vector<CalibrationRow> rows =
        parseCalibrationSheet("file,z0\na.dat,20\nx/b.dat,30\nb.dat,40\nnone.dat,50\n", "c.csv");
    const std::vector<std::string> inputs = {"/data/a.dat", "x/b.dat", "y/b.dat", "y/a.dat/c.dat",
                                             "x/B.dat"};
    std::vector<std::size_t> unused;
    const auto rowOf = matchCalibrationRows(rows, inputs, "c.csv", unused);
    ASSERT_EQ(rowOf.size(), 5u);
    EXPECT_EQ(rowOf[0], 0u);
    EXPECT_EQ(rowOf[1], 1u);  // the path wins over the name
    EXPECT_EQ(rowOf[2], 2u);
    EXPECT_FALSE(rowOf[3]);
    EXPECT_FALSE(rowOf[4]);  // names are matched exactly
    EXPECT_EQ(unused, std::vector<std::size_t>{3});

    const std::vector<CalibrationRow> twice =
        parseCalibrationSheet("file,z0\na.dat,20\na.dat,30\n", "c.csv");
    unused.clear();
    EXPECT_THROW(matchCalibrationRows(twice, {"a.dat"}, "c.csv", unused), CalibrationSheetError);

    Calibration base;
    base.icgGainOhmPerSPerCount = 0.001;
    base.z0Ohm = 10.0;
    const Calibration merged = withRow(base, rows[1]);
    EXPECT_EQ(merged.z0Ohm, 30.0);
    EXPECT_EQ(merged.icgGainOhmPerSPerCount, 0.001);
}

}  // namespace
}  // namespace examview
