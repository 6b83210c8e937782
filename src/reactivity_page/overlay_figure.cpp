#include "reactivity_page/overlay_figure.h"

#include <algorithm>
#include <limits>

#include "beats/beat_point.h"
#include "reactivity_page/condition_colours.h"
#include "review_page/average_figure.h"
#include "review_page/page_drawing.h"
#include "review_page/review_text.h"

namespace examview {

namespace {

constexpr double kTitleHeightMm = 3;
constexpr double kTextHeightMm = 2.4;
constexpr double kLegendBandMm = 4;
constexpr double kAxisBandMm = 10;
constexpr double kMarkMm = 0.5;
constexpr double kHeadroom = 0.08;

struct Span {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    bool empty() const { return low > high; }
};

double lastMsOf(const AveragedBeat& average) {
    return average.firstSampleMs +
           (static_cast<double>(std::max<std::size_t>(average.icg.size(), 1)) - 1) *
               average.sampleMs;
}

// The sample of `values` nearest to `ms` after R.
double valueAt(const AveragedBeat& average, double ms) {
    const double index = (ms - average.firstSampleMs) / average.sampleMs + 0.5;
    const double last = static_cast<double>(average.icg.size()) - 1;
    return average.icg[static_cast<std::size_t>(std::clamp(index, 0.0, last))];
}

}  // namespace

void drawOverlayFigure(PageCanvas& canvas, const ReviewPage& page, const Box& box,
                       const PersonReactivity& person) {
    writeText(canvas, box.left, box.top, "Усреднённые удары условий (dZ/dt)",
              TextStyle{page.dots(kTitleHeightMm), true, TextAlign::Left}, Colour::Black);
    const Box plot{box.left, box.top + page.dots(kTitleHeightMm * 1.4 + kLegendBandMm), box.right,
                   box.bottom - page.dots(kAxisBandMm)};
    Span ms;
    Span values;
    for (const ConditionPool& pool : person.conditions) {
        const AveragedBeat& average = pool.average;
        if (average.icg.empty() || average.sampleMs <= 0)
            continue;
        ms.low = std::min(ms.low, average.firstSampleMs);
        ms.high = std::max(ms.high, lastMsOf(average));
        const auto [low, high] = std::minmax_element(average.icg.begin(), average.icg.end());
        values.low = std::min(values.low, *low);
        values.high = std::max(values.high, *high);
    }
    // The legend: each condition's name and how many beats its average holds.
    std::int32_t x = box.left;
    const TextStyle legend{page.dots(kTextHeightMm), false, TextAlign::Left};
    const std::int32_t legendTop = box.top + page.dots(kTitleHeightMm * 1.4);
    for (std::size_t c = 0; c < person.conditions.size(); ++c) {
        const ConditionPool& pool = person.conditions[c];
        const std::string text = clippedText(pool.condition, 24) + " (" +
                                 std::to_string(pool.average.beatsUsed) + " уд.)";
        setPen(canvas, conditionColour(c), page.dots(0.4));
        const std::int32_t middle = legendTop + page.dots(kTextHeightMm / 2);
        drawLine(canvas, x, middle, x + page.dots(5), middle);
        writeText(canvas, x + page.dots(6), legendTop, text, legend, conditionColour(c));
        canvas.setTextStyle(legend);
        x += page.dots(8) + canvas.textWidth(text);
    }
    setPen(canvas, Colour::Grey, page.dots(0.15));
    drawOutline(canvas, plot);
    if (ms.empty()) {
        writeText(canvas, (plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2,
                  "нет принятых ударов",
                  TextStyle{page.dots(kTextHeightMm), false, TextAlign::Centre}, Colour::Grey);
        return;
    }
    const LinearScale time(ms.low, ms.high, plot.left, plot.right);
    const double room = (values.high - values.low) * kHeadroom;
    const LinearScale scale(values.low - room, values.high + room, plot.bottom, plot.top);
    drawTimeAxis(canvas, page, plot, time, ms.low, ms.high);
    if (values.low < 0) {
        setPen(canvas, Colour::Grey, 0);
        drawLine(canvas, plot.left, scale.at(0), plot.right, scale.at(0));
    }
    // Later conditions over earlier ones: the baseline lies below them all.
    for (std::size_t c = 0; c < person.conditions.size(); ++c) {
        const AveragedBeat& average = person.conditions[c].average;
        if (average.icg.empty() || average.sampleMs <= 0)
            continue;
        setPen(canvas, conditionColour(c), page.dots(0.3));
        for (std::size_t i = 0; i < average.icg.size(); ++i) {
            const std::int32_t px = time.at(average.firstSampleMs + i * average.sampleMs);
            const std::int32_t py = scale.at(average.icg[i]);
            if (i == 0)
                canvas.moveTo(px, py);
            else
                canvas.lineTo(px, py);
        }
        const TextStyle name{page.dots(kTextHeightMm), true, TextAlign::Centre};
        for (const BeatPoint point : kPlacedPoints) {
            const std::optional<double> at = pointMsOf(average, point);
            if (!at)
                continue;
            const std::int32_t px = time.at(*at);
            const std::int32_t py = scale.at(valueAt(average, *at));
            drawPointMark(canvas, px, py, page.dots(kMarkMm), conditionColour(c));
            writeText(canvas, px, py - page.dots(kTextHeightMm * 1.6), pointLetter(point), name,
                      conditionColour(c));
        }
    }
}

}  // namespace examview
