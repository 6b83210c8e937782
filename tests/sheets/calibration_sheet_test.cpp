#include "sheets/calibration_sheet.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "russian_locale.h"
#include "sheets/calibration_matching.h"
#include "temp_folder.h"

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
    EXPECT_EQ(rows[0].icgGainOhmPerSPerCount, 0.0005);
    EXPECT_EQ(rows[0].heightCm, 180.0);
    EXPECT_FALSE(rows[0].electrodeDistanceCm);
    EXPECT_EQ(rows[1].line, 3);
    EXPECT_EQ(rows[1].file, "dir/b, \"x\".dat");
    EXPECT_EQ(rows[1].z0Ohm, 31.5);
    EXPECT_FALSE(rows[1].icgGainOhmPerSPerCount);
    EXPECT_EQ(rows[1].electrodeDistanceCm, 28.0);
}

// Each column of a row sets the value it names, and only that one.
TEST(CalibrationSheetTest, EachColumnSetsTheValueItNames) {
    using Field = std::optional<double> (*)(const Calibration&);
    const struct {
        const char* column;
        const char* cell;
        double value;
        Field field;
    } cases[] = {
        {"icg_gain", "0.0007", 0.0007,
         [](const Calibration& c) { return c.icgGainOhmPerSPerCount; }},
        {"z0", "31", 31.0, [](const Calibration& c) { return c.z0Ohm; }},
        {"rho", "150", 150.0,
         [](const Calibration& c) { return std::optional<double>(c.rhoOhmCm); }},
        {"cvp", "6", 6.0, [](const Calibration& c) { return std::optional<double>(c.cvpMmHg); }},
        {"height", "182", 182.0, [](const Calibration& c) { return c.heightCm; }},
        {"weight", "90", 90.0, [](const Calibration& c) { return c.weightKg; }},
        {"electrode_distance", "28", 28.0,
         [](const Calibration& c) { return c.electrodeDistanceCm; }},
    };
    const Calibration none;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const std::vector<CalibrationRow> rows = parseCalibrationSheet(
            std::string("file,") + c.column + "\na.dat," + c.cell + "\n", "cal.csv");
        ASSERT_EQ(rows.size(), 1u);
        const Calibration calibrated = withRow(none, rows[0]);
        for (const auto& other : cases) {
            EXPECT_EQ(other.field(calibrated),
                      &other == &c ? std::optional<double>(c.value) : other.field(none))
                << other.column;
        }
    }
    const std::vector<CalibrationRow> rated =
        parseCalibrationSheet("file,rate\na.dat,500\n", "cal.csv");
    ASSERT_EQ(rated.size(), 1u);
    EXPECT_EQ(rated[0].rateHz, 500.0);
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
    EXPECT_EQ(rows[0].icgGainOhmPerSPerCount, 0.0005);
    EXPECT_EQ(parseCalibrationSheet("file;z0\nb.dat;25,5\n", "cal.csv")[0].z0Ohm, 25.5);
    EXPECT_THROW(parseCalibrationSheet("file,z0\nb.dat,\"25,5\"\n", "cal.csv"),
                 CalibrationSheetError);
}

// UTF-16 text, two bytes a character, in the byte order asked for.
std::string utf16(const std::u16string& text, bool bigEndian) {
    std::string bytes;
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// One sheet as spreadsheets save it: its encodings and its separators, decimal commas with every
// separator but the comma.
TEST(CalibrationSheetTest, ReadsTheEncodingsAndSeparatorsOfSpreadsheets) {
    const std::string cp1251Name = "\xE8\xE2\xE0\xED\xEE\xE2.dat";  // иванов.dat
    const std::string utf8Name = "иванов.dat";
    const std::u16string utf16Text = u"file;z0;rate\r\nиванов.dat;25,5;500\r\n";
    const std::pair<std::string, SheetEncoding> cases[] = {
        {"file,z0,rate\n" + utf8Name + ",25.5,500\n", SheetEncoding::Detect},
        {"\xEF\xBB\xBF"
         "file;z0;rate\n" +
             utf8Name + ";25,5;500\n",
         SheetEncoding::Detect},
        {"file\tz0\trate\n" + utf8Name + "\t25,5\t500\n", SheetEncoding::Detect},
        {"\xFF\xFE" + utf16(utf16Text, false), SheetEncoding::Detect},
        {"\xFE\xFF" + utf16(utf16Text, true), SheetEncoding::Detect},
        {utf16(utf16Text, false), SheetEncoding::Utf16},
        {"file;z0;rate\r\n" + cp1251Name + ";25,5;500\r\n", SheetEncoding::Detect},
        // Valid UTF-8 as bytes, and yet code page 1251 because it is asked for: "Рі.dat".
        {"file,z0,rate\n\xD0\xB3.dat,25.5,500\n", SheetEncoding::Cp1251},
    };
    for (const auto& [bytes, encoding] : cases) {
        SCOPED_TRACE(bytes);
        const std::vector<CalibrationRow> rows = parseCalibrationSheet(bytes, "cal.csv", encoding);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].file, encoding == SheetEncoding::Cp1251 ? "Рі.dat" : utf8Name);
        EXPECT_EQ(rows[0].z0Ohm, 25.5);
        EXPECT_EQ(rows[0].rateHz, 500.0);
        EXPECT_EQ(rows[0].line, 2);
    }
}

// Whatever the encoding, a message is text that a terminal shows as it is: a UTF-16 sheet's
// column is its name, not bytes with NULs; what is not printable is an escape.
TEST(CalibrationSheetTest, MessagesShowTheSheetsTextAndEscapeTheRest) {
    const std::tuple<std::string, SheetEncoding, const char*> cases[] = {
        {"\xFF\xFE" + utf16(u"file,имя\r\n", false), SheetEncoding::Detect,
         "cal.csv line 1: unknown column \"имя\""},
        {"file,\xE8\xEC\xFF\n", SheetEncoding::Detect, "cal.csv line 1: unknown column \"имя\""},
        {"file,z0\na.dat,\"2\x01\x7F\xC2\x85\"\n", SheetEncoding::Detect,
         "cal.csv line 2: z0 \"2\\x01\\x7f\\x85\" is no number"},
        {"file,z0\na.dat,2\xFF\n", SheetEncoding::Utf8,
         "cal.csv line 2: z0 \"2\\xff\" is no number"},
        {"file\tz0\na.dat\t2\t3\n", SheetEncoding::Detect,
         "cal.csv line 2: more cells than the header has columns"},
        {"\xFF\xFE" + utf16(u"file\nx", false) + std::string(1, '\0'), SheetEncoding::Detect,
         "cal.csv line 2: the UTF-16 text ends inside a character"},
        {"file,rate\na.dat,0\n", SheetEncoding::Detect,
         "cal.csv line 2: the rate must be from 0.001 Hz to 1 MHz, not 0"},
        {"file,rate\na.dat,1000001\n", SheetEncoding::Detect,
         "cal.csv line 2: the rate must be from 0.001 Hz to 1 MHz, not 1000001"},
    };
    for (const auto& [bytes, encoding, message] : cases) {
        SCOPED_TRACE(bytes);
        try {
            parseCalibrationSheet(bytes, "cal.csv", encoding);
            ADD_FAILURE() << "no error";
        } catch (const CalibrationSheetError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(message, 0), 0u) << error.what();
        }
    }
    // The rate's limits themselves are rates.
    const std::vector<CalibrationRow> edges =
        parseCalibrationSheet("file,rate\na.dat,0.001\nb.dat,1000000\n", "cal.csv");
    EXPECT_EQ(edges[0].rateHz, 0.001);
    EXPECT_EQ(edges[1].rateHz, 1e6);
}

TEST(CalibrationSheetTest, AFolderIsNoSheet) {
    testing::TempFolder temp;
    try {
        readCalibrationSheet(temp.folder().string());
        ADD_FAILURE() << "no error";
    } catch (const CalibrationSheetError& error) {
        EXPECT_EQ(std::string(error.what()), temp.folder().string() + " is a folder, not a sheet");
    }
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

    unused.clear();
    const std::vector<CalibrationRow> oneName =
        parseCalibrationSheet("file,z0\nb.dat,20\n", "c.csv");
    try {
        matchCalibrationRows(oneName, {"x/b.dat", "y/b.dat"}, "c.csv", unused);
        ADD_FAILURE() << "no error";
    } catch (const CalibrationSheetError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "c.csv line 2: b.dat could be x/b.dat or y/b.dat; the row must name the path");
    }

    Calibration base;
    base.icgGainOhmPerSPerCount = 0.001;
    base.z0Ohm = 10.0;
    const Calibration merged = withRow(base, rows[1]);
    EXPECT_EQ(merged.z0Ohm, 30.0);
    EXPECT_EQ(merged.icgGainOhmPerSPerCount, 0.001);
}

// The file itself decides before any spelling of it: the other patient's row of the same name
// does not take it, and two rows that reach one file are an error that names both.
TEST(CalibrationSheetTest, RowsMatchTheSameFileFirst) {
    testing::TempFolder temp;
    std::filesystem::create_directories(temp.folder() / "archive");
    std::filesystem::create_directories(temp.folder() / "other");
    testing::writeBytes(temp.path("archive/x.dat"), "x");
    testing::writeBytes(temp.path("other/y.dat"), "y");
    std::filesystem::create_symlink(temp.path("archive/x.dat"), temp.path("link.dat"));
    const std::string archived = temp.path("archive/x.dat");
    const std::vector<CalibrationRow> rows =
        parseCalibrationSheet("file,z0\n" + archived + ",31\nx.dat,25\ny.dat,40\n", "c.csv");
    const std::vector<std::string> inputs = {temp.path("./archive/x.dat"), temp.path("link.dat"),
                                             temp.path("other/y.dat"),
                                             temp.path("other/../other/y.dat")};
    std::vector<std::size_t> unused;
    const auto rowOf = matchCalibrationRows(rows, inputs, "c.csv", unused);
    EXPECT_EQ(rowOf, (std::vector<std::optional<std::size_t>>{0u, 0u, 2u, 2u}));
    EXPECT_EQ(unused, std::vector<std::size_t>{1});
    EXPECT_EQ(rowOfInput(rows, temp.path("archive//x.dat"), "c.csv"), 0u);

    const std::vector<CalibrationRow> twice = parseCalibrationSheet(
        "file,z0\n" + archived + ",31\n\n" + temp.path("other/../archive/x.dat") + ",25\n",
        "c.csv");
    unused.clear();
    try {
        matchCalibrationRows(twice, {inputs[0]}, "c.csv", unused);
        ADD_FAILURE() << "no error";
    } catch (const CalibrationSheetError& error) {
        EXPECT_EQ(std::string(error.what()), "c.csv lines 2 and 4 both calibrate " + inputs[0]);
    }
}

// The rows that name no input: one is named, many are counted and the first five named.
TEST(CalibrationSheetTest, UnusedRowsAreSummarised) {
    std::string text = "file,z0\n";
    for (int i = 0; i < 7; ++i) {
        text += "r" + std::to_string(i) + ".dat,25\n";
    }
    const std::vector<CalibrationRow> rows = parseCalibrationSheet(text, "c.csv");
    EXPECT_EQ(unusedRowsText(rows, {}, "c.csv"), "");
    EXPECT_EQ(unusedRowsText(rows, {3}, "c.csv"), "c.csv line 5: names no input: r3.dat");
    const std::string five =
        "c.csv: 5 rows name no input: line 2 r0.dat, line 3 r1.dat, line 4 "
        "r2.dat, line 5 r3.dat, line 6 r4.dat";
    EXPECT_EQ(unusedRowsText(rows, {0, 1, 2, 3, 4}, "c.csv"), five);
    std::string six = five + ", and 1 more";
    six.replace(7, 1, "6");
    EXPECT_EQ(unusedRowsText(rows, {0, 1, 2, 3, 4, 6}, "c.csv"), six);
}

}  // namespace
}  // namespace examview
