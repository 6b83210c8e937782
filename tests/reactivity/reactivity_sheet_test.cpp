#include "reactivity/reactivity_sheet.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace examview {
namespace {

// The calibration sheet's reader: a semicolon sheet with decimal commas, columns in any case,
// quoted cells, the calibration's columns and the rate beside person and condition.
TEST(ReactivitySheetTest, ReadsTheCalibrationSheetsWay) {
    const ReactivitySheet sheet = parseReactivitySheet(
        "Condition;FILE;person;z0;rate\r\nrest;a.dat;\"Иванов, И.\";25,5;1000\r\n"
        "task;b.dat;\"Иванов, И.\";;\r\n",
        "s.csv");
    ASSERT_EQ(sheet.rows.size(), 2u);
    EXPECT_EQ(sheet.name, "s.csv");
    EXPECT_EQ(sheet.rows[0].person, "Иванов, И.");
    EXPECT_EQ(sheet.rows[0].condition, "rest");
    EXPECT_EQ(sheet.rows[0].row.file, "a.dat");
    EXPECT_EQ(sheet.rows[0].row.z0Ohm, 25.5);
    EXPECT_EQ(sheet.rows[0].row.rateHz, 1000.0);
    EXPECT_EQ(sheet.rows[1].row.line, 3);
    EXPECT_FALSE(sheet.rows[1].row.z0Ohm);
    EXPECT_EQ(filesOf(sheet), (std::vector<std::string>{"a.dat", "b.dat"}));
}

TEST(ReactivitySheetTest, RefusesWhatItCannotTake) {
    testing::TempFolder folder;
    testing::writeBytes(folder.path("a.dat"), "x");
    const std::string a = folder.path("a.dat");
    const std::string spelledOtherwise = folder.path(".") + "/a.dat";
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"file,person,condition,group\na.dat,P,rest,1\n",
         "s.csv line 1: unknown column \"group\" (file, person, condition, icg_gain, z0, rho, "
         "cvp, height, weight, electrode_distance, rate)"},
        {"file,person\na.dat,P\n", "s.csv: the header row has no column \"condition\""},
        {"file,condition\na.dat,rest\n", "s.csv: the header row has no column \"person\""},
        {"file,person,condition\na.dat,,rest\n", "s.csv line 2: the row names no person"},
        {"file,person,condition\na.dat,P,\n", "s.csv line 2: the row names no condition"},
        {"file,person,condition\n", "s.csv: no row names a file"},
        {"file,person,condition\nx.dat,P,rest\nx.dat,P,task\n",
         "s.csv lines 2 and 3 both calibrate x.dat"},
        // One file however spelled.
        {"file,person,condition\n" + a + ",P,rest\n" + spelledOtherwise + ",P,task\n",
         "s.csv lines 2 and 3 both calibrate " + a},
    };
    for (const auto& c : cases) {
        try {
            parseReactivitySheet(c.text, "s.csv");
            ADD_FAILURE() << c.text;
        } catch (const CalibrationSheetError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

TEST(ReactivitySheetTest, NamesItselfWhenItCannotBeRead) {
    testing::TempFolder folder;
    try {
        readReactivitySheet(folder.path("none.csv"));
        ADD_FAILURE();
    } catch (const CalibrationSheetError& error) {
        EXPECT_EQ(error.what(), "cannot read the reactivity sheet " + folder.path("none.csv"));
    }
}

}  // namespace
}  // namespace examview
