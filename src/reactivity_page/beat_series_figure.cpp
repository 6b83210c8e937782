/*
 * Draws one value of a person beat by beat, file after file in the sheet's order, with marks
 * coloured by condition. A first pass over the beats finds their number and the range of the
 * values, which fix the two scales; a second pass places the marks. Both passes have to count
 * beats alike, those without a value included, or the marks would drift from the horizontal scale.
 */
#include "reactivity_page/beat_series_figure.h"

#include <algorithm>

#include "reactivity/reactivity_values.h"
#include "reactivity_page/condition_colours.h"
#include "review_page/axis_ticks.h"
#include "review_page/page_drawing.h"
#include "review_page/review_text.h"

namespace examview {

namespace {

constexpr double kTitleHeightMm = 2.8;
constexpr double kTextHeightMm = 2.2;
constexpr double kLabelBandMm = 12;
constexpr double kMarkMm = 0.35;
constexpr double kMajorTickMm = 6;
constexpr double kHeadroom = 0.08;

struct SeriesFile {
    std::size_t file;
    std::size_t condition;
};

}  // namespace

void drawBeatSeries(PageCanvas& canvas, const ReviewPage& page, const Box& box,
                    const ReactivityResult& result, const PersonReactivity& person,
                    const char* valueName, const std::string& title) {
    writeText(canvas, box.left, box.top, title,
              TextStyle{page.dots(kTitleHeightMm), true, TextAlign::Left}, Colour::Black);
    const Box plot{box.left + page.dots(kLabelBandMm), box.top + page.dots(kTitleHeightMm * 1.5),
                   box.right, box.bottom};
    const std::size_t k = reactivityValueIndex(valueName);
    // The person's files in the sheet's order, with their condition.
    std::vector<SeriesFile> files;
    for (std::size_t f = 0; f < result.files.size(); ++f) {
        for (std::size_t c = 0; c < person.conditions.size(); ++c) {
            const std::vector<std::size_t>& of = person.conditions[c].files;
            // The pool lists its files as indices, so f is looked up there. The position c is kept
            // because it picks the colour; files of other persons match nothing and drop out.
            if (std::find(of.begin(), of.end(), f) != of.end())
                files.push_back({f, c});
        }
    }
    std::size_t beats = 0;
    double low = 0;
    double high = 0;
    bool any = false;
    for (const SeriesFile& file : files) {
        const auto& values = result.fileBeats[file.file].values[k];
        // Beats without a value count as well, so they leave a gap in the series instead of
        // pulling later beats forward.
        beats += values.size();
        for (const std::optional<double>& value : values) {
            if (value) {
                // The first value found sets both ends. Starting from the initial 0 would stretch
                // the axis of a heart rate around 65 down to zero.
                low = any ? std::min(low, *value) : *value;
                high = any ? std::max(high, *value) : *value;
                any = true;
            }
        }
    }
    setPen(canvas, Colour::Grey, page.dots(0.15));
    drawOutline(canvas, plot);
    // By now the title and the frame are drawn, so a person without this value gets an empty plot
    // with a note.
    if (!any) {
        writeText(canvas, (plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2,
                  "нет значений", TextStyle{page.dots(kTextHeightMm), false, TextAlign::Centre},
                  Colour::Grey);
        return;
    }
    // Values from 60 to 80 get 1.6 of room on either side, so the axis runs from 58.4 to 81.6. The
    // minimum range of 1 keeps the scale from collapsing when all values are equal.
    const double room = std::max(high - low, 1.0) * kHeadroom;
    // The low end maps to plot.bottom because vertical positions grow downwards on the canvas.
    const LinearScale scale(low - room, high + room, plot.bottom, plot.top);
    const AxisTicks ticks =
        axisTicks(low - room, high + room, std::max(1, plot.height() / page.dots(kMajorTickMm)));
    const TextStyle label{page.dots(kTextHeightMm), false, TextAlign::Right};
    // Grid lines come before the marks so that the marks lie on top.
    for (const double at : ticks.values) {
        setPen(canvas, Colour::LightGrey, 0);
        drawLine(canvas, plot.left, scale.at(at), plot.right, scale.at(at));
        writeText(canvas, plot.left - page.dots(1), scale.at(at) - page.dots(kTextHeightMm / 2),
                  decimalText(at, ticks.decimals), label, Colour::Black);
    }
    // Each beat one step along; half a step of room at either end.
    const LinearScale along(-0.5, static_cast<double>(beats) - 0.5, plot.left, plot.right);
    // Runs on across the files as the position of the next beat. With 10 beats the scale spans
    // -0.5 to 9.5, and beat 0 sits half a step inside the frame.
    std::size_t at = 0;
    for (const SeriesFile& file : files) {
        if (at > 0) {
            setPen(canvas, Colour::Grey, 0);
            // The divider falls midway between two files: after a first file of 3 beats it stands
            // at 2.5, between beats 2 and 3.
            const std::int32_t x = along.at(static_cast<double>(at) - 0.5);
            drawLine(canvas, x, plot.top, x, plot.bottom);
        }
        for (const std::optional<double>& value : result.fileBeats[file.file].values[k]) {
            if (value) {
                drawPointMark(canvas, along.at(static_cast<double>(at)), scale.at(*value),
                              page.dots(kMarkMm), conditionColour(file.condition));
            }
            // Advances outside the test, so a beat without a value still takes its step.
            ++at;
        }
    }
}

}  // namespace examview
