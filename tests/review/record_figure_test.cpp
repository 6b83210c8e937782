#include "review/record_figure.h"

#include <gtest/gtest.h>

#include <sstream>

#include "record_builder.h"
#include "recording_canvas.h"

namespace examview {
namespace {

using testing::RecordBuilder;
using testing::RecordingCanvas;

const ReviewPage kPage = a4Landscape(300);
const Box kBox{100, 200, 3400, 1300};

struct Fill {
    std::int32_t left, top, right, bottom;
    std::string colour;
};

std::vector<Fill> fills(const RecordingCanvas& canvas) {
    std::vector<Fill> result;
    for (const std::string& call : canvas.calls()) {
        if (call.rfind("fill ", 0) == 0) {
            std::istringstream in(call.substr(5));
            Fill fill;
            in >> fill.left >> fill.top >> fill.right >> fill.bottom;
            std::getline(in >> std::ws, fill.colour);
            result.push_back(fill);
        }
    }
    return result;
}

// The x of the text `text` (centred on it) and its top, from the calls.
std::pair<std::int32_t, std::int32_t> textAt(const RecordingCanvas& canvas,
                                             const std::string& text) {
    for (const std::string& call : canvas.calls()) {
        std::istringstream in(call);
        std::string word;
        std::int32_t x = 0;
        std::int32_t y = 0;
        in >> word >> x >> y;
        std::string rest;
        std::getline(in >> std::ws, rest);
        if (word == "text" && rest == text) {
            return {x, y};
        }
    }
    ADD_FAILURE() << "no text " << text;
    return {0, 0};
}

TEST(RecordFigureTest, MarksSitOnTheTimeAxisAndOnTheirChannel) {
    // Rate 500 Hz: 14 s; the labels of 0 s and 10 s give the scale the marks must follow.
    RecordBuilder builder;
    builder.sample(1, 1001, 900).sample(1, 6001, -300).sample(2, 2501, 400);
    RecordFigure figure;
    figure.marks = {{1, 1001, Colour::Black}, {2, 2501, Colour::Green}, {1, 6001, Colour::Black}};
    RecordingCanvas canvas;
    drawRecordFigure(canvas, kPage, kBox, builder.record(), 500, figure);

    const auto [zeroX, axisTop] = textAt(canvas, "0");
    const auto [tenX, tenTop] = textAt(canvas, "10");
    EXPECT_EQ(axisTop, tenTop);
    const std::vector<Fill> marks = fills(canvas);
    ASSERT_EQ(marks.size(), 3u);
    const double secondsOf[] = {2.0, 5.0, 12.0};
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const double expected = zeroX + secondsOf[i] / 10 * (tenX - zeroX);
        EXPECT_NEAR((marks[i].left + marks[i].right - 1) / 2.0, expected, 1.0) << i;
        EXPECT_EQ(marks[i].right - marks[i].left, marks[i].bottom - marks[i].top);
    }
    EXPECT_EQ(marks[1].colour, "green");
    // The peak of channel 1 at the top of its strip, its trough near the bottom, channel 2's
    // mark below both (its strip lies under the ECG's).
    EXPECT_LT(marks[0].top, marks[2].top);
    EXPECT_GT(marks[1].top, marks[2].bottom);
}

TEST(RecordFigureTest, ShadedBeatsLabelsAndNames) {
    RecordFigure figure;
    figure.shaded = {{1001, 1800}};
    // The second label would overlap the first and is left out; the third has room.
    figure.labels = {
        {1000, "12", Colour::Black}, {1010, "13", Colour::Red}, {3000, "14", Colour::Red}};
    // A mark off the record is skipped, never read.
    figure.marks = {{2, 7001, Colour::Green}, {4, 10, Colour::Green}, {1, 0, Colour::Green}};
    RecordingCanvas canvas;
    drawRecordFigure(canvas, kPage, kBox, RecordBuilder().record(), 1000, figure);

    const std::vector<Fill> shades = fills(canvas);
    ASSERT_EQ(shades.size(), 1u);
    const auto [zeroX, axisTop] = textAt(canvas, "0");
    const auto [sevenX, sevenTop] = textAt(canvas, "7");
    const double dotsPerSecond = (sevenX - zeroX) / 7.0;
    EXPECT_NEAR(shades[0].left, zeroX + 1.0 * dotsPerSecond, 1);
    EXPECT_NEAR(shades[0].right, zeroX + 1.799 * dotsPerSecond + 1, 1);
    EXPECT_EQ(shades[0].colour, "pale red");
    EXPECT_LT(shades[0].bottom, axisTop);

    const std::vector<std::string> calls = canvas.calls();
    const auto count = [&](const std::string& suffix) {
        return std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
            return call.rfind("text ", 0) == 0 && call.size() > suffix.size() &&
                   call.compare(call.size() - suffix.size(), suffix.size(), suffix) == 0;
        });
    };
    EXPECT_EQ(count(" 12"), 1);
    EXPECT_EQ(count(" 13"), 0);
    EXPECT_EQ(count(" 14"), 1);
    for (const char* name : {" ЭКГ", " dZ/dt", " ΔZ", " t, с"}) {
        EXPECT_EQ(count(name), 1) << name;
    }
    // Flat channels: every extreme is 0.
    EXPECT_EQ(count(" макс 0"), 3);
}

}  // namespace
}  // namespace examview
