#include "export/csv_export.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

#include "export_fixture.h"

namespace examview {
namespace {

using testing::exportFixture;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(CsvExportTest, LabelsUnitsAndGainsNameAndScaleTheColumns) {
    ExportContent content = exportFixture(500);
    content.channels[0] = {"ЭКГ", "мВ", {5, -3}};  // the unit as EDF+ and WFDB state it
    content.channels[1] = {"dZ/dt, \"raw\"", "", {25, 0}};
    const std::vector<std::string> rows = linesOf(csvSamples(content));
    ASSERT_EQ(rows.size(), 7001u);
    EXPECT_EQ(rows[0], "sample,time_s,ЭКГ [mV],\"dZ/dt, \"\"raw\"\"\",Channel 3");
    // Sample 1: -32731, -3499 and -32768 counts; physical values are exact decimals.
    EXPECT_EQ(rows[1], "1,0.000000,-163.655,-87475,-32768");
    EXPECT_EQ(rows[2], "2,0.002000,-163.47,-87450,32767");
    EXPECT_EQ(rows[7000], "7000,13.998000,148.12,87500,32767");
}

TEST(CsvExportTest, TextThatASpreadsheetWouldRunAsAFormulaIsNeutralised) {
    const std::pair<const char*, const char*> cells[] = {
        {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
        {"+1", "'+1"},
        {"-12.5", "'-12.5"},  // as text (a label); numbers never pass here
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tx", "'\tx"},
        {"\rx", "\"'\rx\""},
        {"=a,b", "\"'=a,b\""},
        {"a,b", "\"a,b\""},
        {"a=b", "a=b"},
        {"", ""},
    };
    for (const auto& [text, cell] : cells) {
        EXPECT_EQ(csvText(text), cell) << text;
    }
    EXPECT_EQ(csvQuoted("=x"), "\"'=x\"");
    EXPECT_EQ(csvQuoted("x"), "\"x\"");

    ExportContent content = exportFixture(500);
    content.channels[0] = {"=HYPERLINK(\"x\")", "", {5, -3}};
    content.channels[1] = {"-dZ/dt", "", {1, 0}};
    content.annotations = {{1, "@R", 1, true}};
    const std::vector<std::string> rows = linesOf(csvSamples(content));
    EXPECT_EQ(rows[0], "sample,time_s,\"'=HYPERLINK(\"\"x\"\")\",'-dZ/dt,Channel 3");
    EXPECT_EQ(rows[1], "1,0.000000,-163.655,-3499,-32768");  // negative numbers stay numbers
    EXPECT_EQ(csvMarkers(content), "kind,sample,time_s\n'@R,1,0.000000\n");
}

TEST(CsvExportTest, MarkersInOrderOfTime) {
    ExportContent content = exportFixture(500);
    content.annotations = {{30, "window Z", 2, false}, {10, "window M", 2, false}};
    sortAnnotations(content.annotations);
    content.annotations.push_back({40, "R", 1, true});
    sortAnnotations(content.annotations);
    EXPECT_EQ(csvMarkers(content),
              "kind,sample,time_s\n"
              "window M,10,0.018000\n"
              "window Z,30,0.058000\n"
              "R,40,0.078000\n");
}

// FNV-1a over the bytes: a whole file of 7000 rows pinned in one number.
std::uint64_t fingerprint(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

// The files as the writer has always written them, byte for byte, over rates whose times take
// seven digits before the point or none, and gains of every sign and exponent.
TEST(CsvExportTest, FilesKeepTheirBytes) {
    struct Case {
        double rateHz;
        Decimal gain;
        std::size_t samplesBytes;
        std::uint64_t samples;
        std::uint64_t markers;
    };
    const Case cases[] = {
        {500, {1, 0}, 223869u, 5311214571080687354ull, 9120939107431685399ull},
        {333.5, {5, -3}, 244332u, 11722896356077094129ull, 18046335439231267028ull},
        {0.001, {-7, -12}, 397187u, 13332827421919886924ull, 5540256813738822214ull},
        {1e6, {3, 5}, 293673u, 10873500015865915670ull, 17112036321116401274ull},
        {360, {0, 0}, 171487u, 4325907247674191975ull, 6864294289486733247ull},
        {20000, {-12345678901234, -14}, 416737u, 11801806361561590925ull, 3858668629407312565ull},
    };
    for (const Case& c : cases) {
        ExportContent content = exportFixture(c.rateHz);
        content.channels[1].gain = c.gain;
        content.channels[2] = {"=x, \"y\"", "мкОм", c.gain};
        content.annotations.push_back({7000, "a \"long\", odd\ntext", 0, false});
        const std::string samples = csvSamples(content);
        EXPECT_EQ(samples.size(), c.samplesBytes) << c.rateHz;
        EXPECT_EQ(fingerprint(samples), c.samples) << c.rateHz;
        EXPECT_EQ(fingerprint(csvMarkers(content)), c.markers) << c.rateHz;
    }
}

}  // namespace
}  // namespace examview
