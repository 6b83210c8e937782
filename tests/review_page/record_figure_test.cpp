/*
 * Draws small made-up records onto a canvas that keeps its calls, then reads the calls back as
 * text to check where shapes and labels landed. Expected positions come from the printed axis
 * labels in the first tests and from a RecordLayout built with the same arguments in the view
 * test, so no dot position is written down by hand. The later tests need no canvas: they check the
 * arithmetic of clamping, zooming and scrolling a view, and of finding the beat at a sample.
 * Sample numbers start at 1, so sample n lies (n - 1) / rate seconds into the record.
 */
#include "review_page/record_figure.h"

#include <gtest/gtest.h>

#include <sstream>

#include "record_builder.h"
#include "recording_canvas.h"
#include "review_page/beat_figures.h"

namespace examview {
namespace {

using testing::RecordBuilder;
using testing::RecordingCanvas;

const ReviewPage kPage = a4Landscape(300);
const Box kBox{100, 200, 3400, 1300};

// One filled rectangle as the canvas reported it. The right and bottom edges are exclusive, so a
// mark covers the dots left to right - 1.
struct Fill {
    std::int32_t left, top, right, bottom;
    std::string colour;
};

// Keeps the drawing order, which the tests rely on when they index the result.
std::vector<Fill> fills(const RecordingCanvas& canvas) {
    std::vector<Fill> result;
    for (const std::string& call : canvas.calls()) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; substr(5) then drops the word and its space.
        if (call.rfind("fill ", 0) == 0) {
            std::istringstream in(call.substr(5));
            Fill fill;
            in >> fill.left >> fill.top >> fill.right >> fill.bottom;
            // The colour is the whole rest of the line because a name can hold a space, as "pale
            // red" does.
            std::getline(in >> std::ws, fill.colour);
            result.push_back(fill);
        }
    }
    return result;
}

// The x of the text `text` (centred on it) and its top, from the calls.
std::pair<std::int32_t, std::int32_t> textAt(const RecordingCanvas& canvas,
                                             const std::string& text) {
    // The first match wins, so a text drawn twice gives the position of its earlier drawing.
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
    // This marks the test as failed but does not stop it; the caller goes on with 0, 0, and its
    // later checks may fail as well.
    ADD_FAILURE() << "no text " << text;
    return {0, 0};
}

TEST(RecordFigureTest, MarksSitOnTheTimeAxisAndOnTheirChannel) {
    // Rate 500 Hz: 14 s; the labels of 0 s and 10 s give the scale the marks must follow.
    RecordBuilder builder;
    // Two extremes on channel 1 and one on channel 2; the marks below sit on these same samples.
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
    // At 500 Hz sample 1001 is 1000 / 500 = 2 s, 2501 is 5 s and 6001 is 12 s, in the order the
    // marks were given.
    const double secondsOf[] = {2.0, 5.0, 12.0};
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const double expected = zeroX + secondsOf[i] / 10 * (tenX - zeroX);
        // The centre of the dots covered, hence the - 1; one dot of rounding is allowed. The next
        // check asks for a square.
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
    // At 1000 Hz these samples run from 1.0 s to 1.799 s.
    figure.shaded = {{1001, 1800}};
    // The second label would overlap the first and is left out; the third has room.
    figure.labels = {
        {1000, "12", Colour::Black}, {1010, "13", Colour::Red}, {3000, "14", Colour::Red}};
    // A mark off the record is skipped, never read.
    figure.marks = {{2, 7001, Colour::Green}, {4, 10, Colour::Green}, {1, 0, Colour::Green}};
    RecordingCanvas canvas;
    drawRecordFigure(canvas, kPage, kBox, RecordBuilder().record(), 1000, figure);

    const std::vector<Fill> shades = fills(canvas);
    // One fill in total is the shade, which also proves that none of the three marks was drawn.
    ASSERT_EQ(shades.size(), 1u);
    const auto [zeroX, axisTop] = textAt(canvas, "0");
    const auto [sevenX, sevenTop] = textAt(canvas, "7");
    const double dotsPerSecond = (sevenX - zeroX) / 7.0;
    EXPECT_NEAR(shades[0].left, zeroX + 1.0 * dotsPerSecond, 1);
    // The last sample belongs to the shade, so the exclusive right edge is one dot past the x of
    // 1.799 s.
    EXPECT_NEAR(shades[0].right, zeroX + 1.799 * dotsPerSecond + 1, 1);
    EXPECT_EQ(shades[0].colour, "pale red");
    EXPECT_LT(shades[0].bottom, axisTop);

    const std::vector<std::string> calls = canvas.calls();
    // Counts the text calls that end in the suffix. The callers' leading space makes it a whole
    // last word, so " 12" does not match a text such as "112".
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

TEST(RecordFigureTest, AViewShowsItsSamplesOnlyAndFindsTheMarkPointedAt) {
    // Samples 2001 to 3000 at 1000 Hz: 2 s to 3 s across the plot, ΔZ left out.
    RecordBuilder builder;
    builder.sample(2, 2501, 400).sample(2, 1, -400);
    RecordFigure figure;
    figure.marks = {{2, 1500, Colour::Green, 0, BeatPoint::B},
                    {2, 2501, Colour::Green, 1, BeatPoint::B},
                    {1, 2600, Colour::Black, 1, BeatPoint::R}};
    figure.shaded = {{1001, 2200}};
    // It runs past the view's last sample, 3000, to exercise the clipping.
    figure.highlight = RecordSpan{2400, 3500};
    const RecordView view{2001, 3000, false};
    const ExamRecord record = builder.record();
    RecordingCanvas canvas;
    drawRecordFigure(canvas, kPage, kBox, record, 1000, figure, view);

    // The layout refers to the record: it lives as long.
    const RecordLayout layout(kPage, kBox, record, 1000, view);
    EXPECT_EQ(layout.xOf(2001), layout.plot().left);
    // Sample 3001 is one past the view: its 1000 samples share the whole width, each starting
    // where the one before ends.
    EXPECT_EQ(layout.xOf(3001), layout.plot().right);
    // The mapping goes on beyond the view, as 1990 comes back unchanged, but stops at the record's
    // first sample, as the next check shows.
    EXPECT_EQ(layout.sampleAt(layout.xOf(1990)), 1990);
    EXPECT_EQ(layout.sampleAt(INT32_MIN / 2), 1);
    EXPECT_FALSE(layout.shows(3));
    const auto [twoX, axisTop] = textAt(canvas, "2,0");
    EXPECT_EQ(twoX, layout.plot().left);
    // The highlight first, clipped at the right edge; the shade up to sample 2200; one mark only
    // (the two marks of channel 2 outside the view and of channel 1 at 2600 being in it).
    const std::vector<Fill> shapes = fills(canvas);
    // The highlight, the shade, and the marks at 2501 and 2600; the mark at 1500 lies before the
    // view.
    ASSERT_EQ(shapes.size(), 4u);
    EXPECT_EQ(shapes[0].colour, "pale blue");
    EXPECT_EQ(shapes[0].left, layout.xOf(2400));
    EXPECT_EQ(shapes[0].right, layout.plot().right);
    EXPECT_EQ(shapes[1].left, layout.plot().left);
    // The shade starts at 1001, before the view, so its left edge is the plot's; on the right,
    // sample 2200 itself is still covered.
    EXPECT_EQ(shapes[1].right, layout.xOf(2200) + 1);

    const std::int32_t bX = layout.xOf(2501);
    const std::int32_t bY = layout.yOfSample(2, 2501);
    // Offsets of 3 and 4 dots make a distance of 5, within the reach of 6.
    const RecordMark* near = markNear(figure, layout, bX + 3, bY - 4, 6);
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(near->beat, 1);
    EXPECT_EQ(near->point, BeatPoint::B);
    // Offsets of 5 and 5 are about 7.1 dots away, too far although each alone is under 6.
    EXPECT_EQ(markNear(figure, layout, bX + 5, bY - 5, 6), nullptr);
    EXPECT_EQ(layout.channelAt(bY), 2);
}

TEST(RecordFigureTest, AViewIsKeptInsideTheRecord) {
    const struct {
        RecordView given;
        int first, last;
    } cases[] = {{{-50, 100}, 1, 151},
                 {{6900, 7300}, 6600, 7000},
                 {{500, 400}, 400, 500},
                 {{10, 12}, 10, 109},
                 {{1, 9000}, 1, 7000}};
    for (const auto& c : cases) {
        // The second argument is the least length in samples. A view over an end is moved with its
        // length kept (-50 to 100 is 151 samples, so 1 to 151), reversed ends are swapped, and 10
        // to 12 grows to the 100 samples 10 to 109. A view longer than the record becomes the
        // whole record.
        const RecordView view = clampedView(c.given, 100);
        EXPECT_EQ(view.firstSample, c.first) << c.given.firstSample;
        EXPECT_EQ(view.lastSample, c.last) << c.given.firstSample;
    }
}

TEST(RecordFigureTest, ZoomKeepsTheAnchorAndScrollKeepsTheLength) {
    const RecordView view{1001, 2000};
    // Halved around its middle, then around its first sample; doubled past the record's end.
    const RecordView middle = zoomedView(view, 1500, 0.5, 100);
    EXPECT_EQ(middle.firstSample, 1251);
    EXPECT_EQ(middle.lastSample, 1750);
    const RecordView left = zoomedView(view, 1001, 0.5, 100);
    EXPECT_EQ(left.firstSample, 1001);
    EXPECT_EQ(left.lastSample, 1500);
    // 2000 samples times 4 would be 8000, more than the 7000 there are, so the result is the whole
    // record.
    const RecordView wide = zoomedView(RecordView{5001, 7000}, 7000, 4, 100);
    EXPECT_EQ(wide.firstSample, 1);
    EXPECT_EQ(wide.lastSample, 7000);
    // A factor of 0.001 would leave a single sample; the least length of 100 holds instead.
    EXPECT_EQ(zoomedView(view, 1500, 0.001, 100).lastSample -
                  zoomedView(view, 1500, 0.001, 100).firstSample + 1,
              100);
    // The scroll stops at the record's start and keeps the 1000 samples rather than cutting them
    // off.
    const RecordView back = scrolledView(view, -5000);
    EXPECT_EQ(back.firstSample, 1);
    EXPECT_EQ(back.lastSample, 1000);
    EXPECT_EQ(scrolledView(view, 250).firstSample, 1251);
    EXPECT_EQ(scrolledView(view, 9000).lastSample, 7000);
}

TEST(RecordFigureTest, TheBeatAtASampleRunsFromItsRToTheNext) {
    BeatAnalysis analysis;
    analysis.rateHz = 1000;
    analysis.beats.resize(2);
    analysis.beats[0].r = 1000;
    analysis.beats[1].r = 1800;
    // No R follows the last beat, so its end is expected 800 samples after its own R, as long as
    // its RR at 1000 Hz: 2600 still belongs to it, 2601 does not. Samples before the first R
    // belong to no beat.
    analysis.beats[1].rrMs = 800;
    const struct {
        int sample;
        std::optional<std::size_t> beat;
    } cases[] = {{999, std::nullopt}, {1000, 0}, {1799, 0},
                 {1800, 1},           {2600, 1}, {2601, std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(beatAt(analysis, c.sample), c.beat) << c.sample;
    }
}

}  // namespace
}  // namespace examview
