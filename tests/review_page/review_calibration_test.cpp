#include <gtest/gtest.h>

#include <algorithm>

#include "hand_beats.h"
#include "recording_canvas.h"
#include "review_page/review_page.h"
#include "sheets/calibration_matching.h"

namespace examview {
namespace {

std::vector<std::string> pageTexts(const Calibration& calibration) {
    const ExamRecord record = testing::handRecord();
    const BeatAnalysis analysis = evaluateBeats(record, 1000.0, testing::handPoints(), calibration);
    testing::RecordingCanvas canvas;
    drawReviewPage(canvas, a4Landscape(300), ReviewSubject{record, "hand.dat", analysis});
    std::vector<std::string> texts;
    for (const CanvasRecording::Call& call : canvas.recordedCalls()) {
        if (call.kind == CanvasRecording::Kind::TextOut)
            texts.push_back(call.text);
    }
    return texts;
}

bool has(const std::vector<std::string>& all, const std::string& text) {
    return std::find(all.begin(), all.end(), text) != all.end();
}

// The lines from the one that starts with `start`, joined: they break after a comma where the
// width ends.
std::string linesFrom(const std::vector<std::string>& all, const std::string& start) {
    auto line = std::find_if(all.begin(), all.end(),
                             [&](const std::string& text) { return text.rfind(start, 0) == 0; });
    std::string joined;
    for (; line != all.end(); ++line) {
        joined += (joined.empty() ? "" : " ") + *line;
        if (line->back() != ',')
            break;
    }
    return joined;
}

std::string calibrationLines(const std::vector<std::string>& all) {
    return linesFrom(all, "Калибровка: ");
}

// The title's second line, after the file's name, its rate and its length.
std::string patientLine(const std::vector<std::string>& all) {
    const auto line = std::find_if(all.begin(), all.end(), [](const std::string& text) {
        return text.rfind("hand.dat", 0) == 0;
    });
    return line == all.end() ? std::string() : line->substr(line->rfind("    ") + 4);
}

// The page says what its values were computed with and where each came from; with a gain,
// (dZ/dt)max is in Ohm/s; an implausible value is marked and its note says why, for which rows.
TEST(ReviewCalibrationTest, ThePageShowsItsCalibrationAndMarksWhatIsImplausible) {
    Calibration calibration = testing::handCalibration();
    calibration.z0Ohm = 8.0;
    calibration.heightCm = 180.0;
    calibration.origins.rho = ValueOrigin::Default;
    const std::vector<std::string> all = pageTexts(calibration);
    EXPECT_EQ(calibrationLines(all),
              "Калибровка: dZ/dt 0,001 Ом/с на отсчёт (задано), Z0 8 Ом (задано), ρ 135 Ом·см (по "
              "умолчанию), ЦВД 5 мм рт. ст. (задано)");
    EXPECT_EQ(patientLine(all),
              "электроды 30 см (из заголовка), рост 180 см (задано), вес 70 кг, "
              "АД 120/80 мм рт. ст. (из заголовка)");
    for (const char* text : {// The median 2100 counts, the averaged beat's too, in Ohm/s.
                             "(dZ/dt)max, Ом/с", "2,10",
                             // The second beat's 2400 counts in the table of beats.
                             "2,40",
                             // The beats' 135 (30 / 8)^2 0.3 2.0 = 1139.1 and 0.28 2.4 = 1275.8
                             // ml, of four the middle two; 1000 / 8 = 125 1/kOhm.
                             "1207,4 !", "125,0 !"}) {
        EXPECT_TRUE(has(all, text)) << text;
    }
    EXPECT_EQ(linesFrom(all, "! УО"),
              "! УО по Кубичеку, УО по Шрамеку: УО вне 20–250 мл, проверьте калибровку");
    EXPECT_EQ(linesFrom(all, "! TFC"), "! TFC (1000/Z0): Z0 вне 10–60 Ом, проверьте калибровку");

    const std::vector<std::string> plain = pageTexts(Calibration{});
    EXPECT_EQ(calibrationLines(plain),
              "Калибровка: dZ/dt не задана, Z0 не задано, ρ 135 Ом·см (задано), ЦВД 0 мм рт. ст. "
              "(задано)");
    EXPECT_EQ(linesFrom(plain, "— Индекс"), "— Индекс Хизер: не задана калибровка dZ/dt");
    EXPECT_EQ(linesFrom(plain, "— TFC"), "— TFC (1000/Z0): не задано Z0");
    EXPECT_EQ(linesFrom(plain, "— УО"),
              "— УО по Кубичеку, УО по Шрамеку, СВ, СИ, ОПСС: не заданы калибровка dZ/dt и Z0");
    EXPECT_FALSE(has(plain, "(dZ/dt)max, Ом/с"));
    EXPECT_TRUE(has(plain, "2400"));
}

// A sheet's row for the file stands for the header: the title shows the values the results
// were computed with, and that they are the sheet's.
TEST(ReviewCalibrationTest, TheTitleShowsTheValuesUsedAndWhereTheyCameFrom) {
    CalibrationRow row;
    row.heightCm = 182.0;
    row.weightKg = 90.0;
    row.electrodeDistanceCm = 28.0;
    row.z0Ohm = 30.0;
    const std::vector<std::string> all = pageTexts(withRow(testing::handCalibration(), row));
    EXPECT_EQ(patientLine(all),
              "электроды 28 см, рост 182 см, вес 90 кг (по таблице), АД 120/80 "
              "мм рт. ст. (из заголовка)");
    EXPECT_EQ(calibrationLines(all).rfind(
                  "Калибровка: dZ/dt 0,001 Ом/с на отсчёт (задано), Z0 30 Ом (по таблице),", 0),
              0u);
}

}  // namespace
}  // namespace examview
