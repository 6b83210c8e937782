#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

#include "record_builder.h"
#include "recording_canvas.h"
#include "review_page/beat_figures.h"
#include "review_page/beat_tables.h"
#include "review_page/review_text.h"

namespace examview {
namespace {

using testing::RecordBuilder;
using testing::RecordingCanvas;

TEST(ReviewValuesTest, AValueIsRoundedOnceHalfAwayFromZero) {
    const struct {
        double value;
        int decimals;
        const char* shown;
    } cases[] = {
        // Exactly halfway: away from zero, where printf goes to the even digit.
        {342.5, 0, "343"},
        {125.5, 0, "126"},
        {-342.5, 0, "-343"},
        {0.5, 0, "1"},
        {-0.5, 0, "-1"},
        {0.125, 2, "0,13"},
        {2.5, 1, "2,5"},
        {0.0625, 3, "0,063"},
        // Just below halfway, as the double holds them (1.005 is 1.00499999...): down.
        {342.49999999999994, 0, "342"},
        {1.005, 2, "1,00"},
        {2.675, 2, "2,67"},
        // Just above: up.
        {342.50000000000006, 0, "343"},
        // Rounding to zero drops the sign.
        {-0.4, 0, "0"},
        {-0.004, 2, "0,00"},
        {1e15 + 0.5, 0, "1000000000000001"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decimalText(c.value, c.decimals), c.shown) << c.value;
    }
    EXPECT_EQ(compactDecimalText(3.125, 2), "3,13");
    EXPECT_EQ(decimalText(std::optional<double>(NAN), 0), kNoValue);
}

// Three beats at 400 Hz (2.5 ms a sample): the second without a C, the third without an R.
BeatAnalysis threeBeats() {
    BeatAnalysis analysis;
    analysis.rateHz = 400;
    Beat first;
    first.r = 1000;
    first.q = 988;
    first.b = 1025;
    first.c = 1041;
    first.x = 1119;
    first.pepMs = 92.5;
    first.lvetMs = 235;
    first.accepted = true;
    Beat second = first;
    second.r = 1300;
    second.q = 1299;
    second.b = 1301;
    second.c.reset();
    second.x = 1400;
    Beat third;
    third.b = 1700;
    analysis.beats = {first, second, third};
    return analysis;
}

TEST(ReviewValuesTest, TheWindowsTableOfBeatsHoldsEachPointsTimeAfterR) {
    const ValueTable table = everyBeatTableWithPoints(threeBeats());
    const ValueTable plain = everyBeatTable(threeBeats());
    ASSERT_EQ(table.columns.size(), plain.columns.size() + 4);
    // The columns of the review page's table keep their places, the reasons stay last.
    for (std::size_t i = 0; i + 1 < plain.columns.size(); ++i) {
        EXPECT_EQ(table.columns[i].title, plain.columns[i].title);
    }
    EXPECT_EQ(table.columns.back().title, plain.columns.back().title);
    const std::size_t q = plain.columns.size() - 1;
    EXPECT_EQ(table.columns[q].title, "Q, мс");
    EXPECT_EQ(table.columns[q + 1].title, "B, мс");
    EXPECT_EQ(table.columns[q + 2].title, "C, мс");
    EXPECT_EQ(table.columns[q + 3].title, "X, мс");
    const auto cells = [&](std::size_t row) {
        const std::vector<std::string>& all = table.rows[row].cells;
        return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(q),
                                        all.begin() + static_cast<std::ptrdiff_t>(q + 4));
    };
    // -12 x 2.5 = -30; 25 x 2.5 = 62.5, shown 63; 41 x 2.5 = 102.5, shown 103.
    EXPECT_EQ(cells(0), (std::vector<std::string>{"-30", "63", "103", "298"}));
    // -2.5 goes to -3, away from zero; no C, no value.
    EXPECT_EQ(cells(1), (std::vector<std::string>{"-3", "3", kNoValue, "250"}));
    EXPECT_EQ(cells(2), (std::vector<std::string>{kNoValue, kNoValue, kNoValue, kNoValue}));
}

TEST(ReviewValuesTest, APointMovedTellsItsTimeAndItsBeatsIntervals) {
    const BeatAnalysis analysis = threeBeats();
    EXPECT_EQ(beatPointText(analysis, 0, BeatPoint::B),
              "Удар 1, B: 63 мс после R; PEP 93 мс, LVET 235 мс");
    EXPECT_EQ(beatPointText(analysis, 1, BeatPoint::Q),
              "Удар 2, Q: -3 мс после R; PEP 93 мс, LVET 235 мс");
    EXPECT_EQ(beatPointText(analysis, 2, BeatPoint::B),
              "Удар 3, B: — мс после R; PEP — мс, LVET — мс");
    EXPECT_EQ(beatPointText(analysis, 3, BeatPoint::B), "");

    AveragedBeat average;
    average.bMs = 62.5;
    average.pepMs = 97.5;
    EXPECT_EQ(averagePointText(average, BeatPoint::B),
              "Усреднённый удар, B: 63 мс после R; PEP 98 мс, LVET — мс");
    EXPECT_EQ(averagePointText(average, BeatPoint::R),
              "Усреднённый удар, R: 0 мс после R; PEP 98 мс, LVET — мс");
}

TEST(ReviewValuesTest, TheAveragedBeatSaysHowManyBeatsItHoldsAndWhyNotTheOthers) {
    AveragedBeat average;
    average.beatsUsed = 6;
    EXPECT_EQ(averageFigureOf(average, 7).title,
              "Усреднённый удар: 6 из 7 принятых уд.; не уместились у края записи: 1");
    average.beatsUsed = 7;
    EXPECT_EQ(averageFigureOf(average, 7).title, "Усреднённый удар: 7 из 7 принятых уд.");
    average.beatsUsed = 0;
    EXPECT_EQ(averageFigureOf(average, 0).title, "Усреднённый удар: 0 из 0 принятых уд.");
}

TEST(ReviewValuesTest, ALetteredFigureNamesEachMarkOfABeatInItsColour) {
    RecordFigure figure;
    // A mark of a beat, a mark of none, and one out of the view.
    figure.marks = {{2, 1500, Colour::Green, 0, BeatPoint::B},
                    {1, 2000, Colour::Black},
                    {1, 6000, Colour::Orange, 1, BeatPoint::X}};
    const RecordView view{1, 3000, false};
    const auto texts = [&](bool lettered) {
        figure.lettered = lettered;
        RecordingCanvas canvas;
        drawRecordFigure(canvas, a4Landscape(300), Box{100, 200, 3400, 1300},
                         RecordBuilder().record(), 1000, figure, view);
        std::vector<std::string> found;
        std::string colour;
        for (const std::string& call : canvas.calls()) {
            if (call.rfind("font ", 0) == 0) {
                colour = call.substr(5);
            }
            // The texts of one letter: the axis's are digits.
            if (call.rfind("text ", 0) == 0 && call.rfind("text style", 0) != 0 &&
                call[call.size() - 2] == ' ' && std::isalpha(call.back())) {
                found.push_back(colour + " " + call.substr(call.size() - 1));
            }
        }
        return found;
    };
    EXPECT_EQ(texts(true), (std::vector<std::string>{"green B"}));
    // The review page's figure stays as it was, without letters.
    EXPECT_TRUE(texts(false).empty());
}

}  // namespace
}  // namespace examview
