#include "review_page/review_text.h"

#include <gtest/gtest.h>

#include "canvas/canvas_recording.h"

namespace examview {
namespace {

// At a text height of 10 dots each character is 6 dots wide.
TEST(ReviewTextTest, TextIsCutToTheMostCharactersThatFitWithTheEllipsis) {
    CanvasRecording canvas;
    canvas.setTextStyle(TextStyle{10, false, TextAlign::Left});
    const struct {
        std::int32_t widthDots;
        const char* clipped;
    } cases[] = {{36, "abcdef"}, {35, "abcd…"}, {30, "abcd…"}, {29, "abc…"},
                 {6, "…"},       {5, ""},       {0, ""},       {-1, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(clippedToWidth(canvas, "abcdef", c.widthDots), c.clipped) << c.widthDots;
    }
    EXPECT_EQ(clippedToWidth(canvas, "ЭКГ и dZ/dt", 30), "ЭКГ …");  // characters, not bytes
    EXPECT_EQ(clippedToWidth(canvas, "", -1), "");
}

// A long text is measured a number of times that grows with the logarithm of its length, not
// once per character cut away.
TEST(ReviewTextTest, ALongTextIsMeasuredByHalves) {
    int measured = 0;
    CanvasRecording canvas([&](const TextStyle& style, const std::string& text) {
        ++measured;
        return estimatedTextWidth(style, text);
    });
    canvas.setTextStyle(TextStyle{10, false, TextAlign::Left});
    const std::string text(10000, 'x');
    EXPECT_EQ(clippedToWidth(canvas, text, 60), std::string(9, 'x') + "…");
    EXPECT_LE(measured, 16);
}

}  // namespace
}  // namespace examview
