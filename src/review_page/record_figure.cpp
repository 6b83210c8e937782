/*
 * Draws a stretch of the record, its channels in strips over one time axis, and finds the mark
 * nearest to a place on the page. A RecordLayout made from the page, box, record, rate and view
 * turns samples and values into dots for the whole drawing. What is painted later covers what came
 * before, so the order matters: shades, grid, curves, marks with their letters, then labels and
 * the time axis. The search for a mark needs a layout that matches the drawn figure, or its
 * distances would not fit what is on the page.
 */
#include "review_page/record_figure.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "plot/curves.h"
#include "review_page/axis_ticks.h"
#include "review_page/page_drawing.h"
#include "review_page/record_layout.h"
#include "review_page/review_text.h"

namespace examview {

// Channels are numbered from 1, so channel 2 has the name at index 1.
const char* const kChannelNames[3] = {"ЭКГ", "dZ/dt", "ΔZ"};

namespace {

// The layout of the figure, in millimetres.
constexpr double kCurveWidthMm = 0.22;
// Half the side of a mark; an emphasised one is drawn with twice this, 1.1 mm.
constexpr double kMarkHalfMm = 0.55;
constexpr double kTickMm = 1.2;
constexpr double kNameHeightMm = 3.4;
constexpr double kSmallHeightMm = 2.4;
constexpr double kLetterHeightMm = 3;
// A major tick at least every 25 mm, the grid at least every 6 mm.
constexpr double kMajorTickMm = 25;
constexpr double kGridMm = 6;

// In each strip the fine lines go first and the major ones over them, so that a time in both sets
// ends up in the darker grey; the outline comes last and covers the ends of the lines.
void drawGrid(PageCanvas& canvas, const ReviewPage& page, const RecordLayout& layout,
              const AxisTicks& grid, const AxisTicks& major) {
    const LinearScale& time = layout.time();
    // Stops at the first channel that is not shown, so the shown ones must run from 1 without a
    // gap.
    for (int channel = 1; layout.shows(channel); ++channel) {
        const Box& box = layout.stripBox(channel);
        setPen(canvas, Colour::LightGrey, 0);
        for (const double t : grid.values) {
            drawLine(canvas, time.at(t), box.top, time.at(t), box.bottom);
        }
        setPen(canvas, Colour::Grey, 0);
        for (const double t : major.values) {
            drawLine(canvas, time.at(t), box.top, time.at(t), box.bottom);
        }
        // Only a range with zero strictly inside gets a zero line; for 0 to 500 it would fall on
        // the strip's edge.
        if (layout.minimum(channel) < 0 && layout.maximum(channel) > 0) {
            const std::int32_t zero = layout.yOf(channel, 0);
            setPen(canvas, Colour::Grey, 0);
            drawLine(canvas, time.at(layout.firstSeconds()), zero, time.at(layout.lastSeconds()),
                     zero);
        }
        setPen(canvas, Colour::Grey, page.dots(0.15));
        drawOutline(canvas, box);
    }
}

void drawChannelLabels(PageCanvas& canvas, const ReviewPage& page, const RecordLayout& layout,
                       int channel, std::int32_t left) {
    const TextStyle name{page.dots(kNameHeightMm), true, TextAlign::Left};
    const TextStyle small{page.dots(kSmallHeightMm), false, TextAlign::Left};
    const Box& box = layout.stripBox(channel);
    const std::int32_t middle = (box.top + box.bottom) / 2;
    // The text is placed by its top, so raising it by 0.6 of its height sets the name about the
    // middle of the strip.
    writeText(canvas, left, middle - page.dots(kNameHeightMm * 0.6), kChannelNames[channel - 1],
              name, kChannelColours[channel - 1]);
    writeText(canvas, left, box.top, "макс " + std::to_string(layout.maximum(channel)), small,
              Colour::Grey);
    writeText(canvas, left, box.bottom - page.dots(kSmallHeightMm * 1.2),
              "мин " + std::to_string(layout.minimum(channel)), small, Colour::Grey);
}

// The samples of the view, and the one after it where there is one, so that the curve reaches
// the right edge of the plot.
// The samples that the curves draw, the first to one past the view's last (so that the curve
// runs to the plot's edge), with their x: one x for the three channels.
struct CurveSamples {
    int first = 1;
    // x[i] belongs to sample first + i.
    std::vector<std::int32_t> x;
};

CurveSamples curveSamples(const RecordLayout& layout) {
    CurveSamples samples;
    samples.first = layout.view().firstSample;
    // For a view of samples 1 to 1000 the curve goes on to sample 1001; a view that ends with the
    // record has no such sample and stops at its last.
    const int last = std::min(layout.view().lastSample + 1, kSamplesPerChannel);
    samples.x.reserve(static_cast<std::size_t>(last - samples.first + 1));
    for (int k = samples.first; k <= last; ++k) {
        samples.x.push_back(layout.xOf(k));
    }
    return samples;
}

// Walks the samples and their x together, and needs at least one of them for the starting point.
void drawCurve(PageCanvas& canvas, const ReviewPage& page, const RecordLayout& layout,
               const Channel& samples, const CurveSamples& curve, int channel) {
    setPen(canvas, kChannelColours[channel - 1], page.dots(kCurveWidthMm));
    int k = curve.first;
    std::int16_t value = samples.sampleAt(k);
    std::int32_t y = layout.yOf(channel, value);
    canvas.moveTo(curve.x.front(), y);
    for (auto x = std::next(curve.x.begin()); x != curve.x.end(); ++x) {
        // A run of one value keeps its y: a flat stretch is common, and the scale costs.
        if (samples.sampleAt(++k) != value) {
            value = samples.sampleAt(k);
            y = layout.yOf(channel, value);
        }
        // Drawn for each sample even when y has not changed: a step after a flat stretch then
        // starts at the stretch's last sample instead of sloping from its beginning.
        canvas.lineTo(*x, y);
    }
}

void drawTimeAxis(PageCanvas& canvas, const ReviewPage& page, const RecordLayout& layout,
                  const AxisTicks& major) {
    const Box& plot = layout.plot();
    const LinearScale& time = layout.time();
    const TextStyle label{page.dots(kSmallHeightMm), false, TextAlign::Centre};
    // The labels begin 1.8 mm under the plot, 0.6 mm below the ends of the ticks.
    const std::int32_t labelTop = plot.bottom + page.dots(kTickMm + 0.6);
    setPen(canvas, Colour::Black, page.dots(0.15));
    for (const double t : major.values) {
        drawLine(canvas, time.at(t), plot.bottom, time.at(t), plot.bottom + page.dots(kTickMm));
        writeText(canvas, time.at(t), labelTop, decimalText(t, major.decimals), label,
                  Colour::Black);
    }
    // Left of the label of the axis's start, however wide that is.
    canvas.setTextStyle(label);
    // The width is measured in the style set just above, so that call must come first. Labels are
    // centred on their ticks, hence half the width; with no ticks the text for 0 is measured
    // instead.
    const std::int32_t startHalfWidth =
        canvas.textWidth(
            decimalText(major.values.empty() ? 0 : major.values.front(), major.decimals)) /
        2;
    writeText(canvas, plot.left - startHalfWidth - page.dots(1.5), labelTop, "t, с",
              TextStyle{page.dots(kSmallHeightMm), true, TextAlign::Right}, Colour::Black);
}

bool inView(const RecordView& view, int sample) {
    return sample >= view.firstSample && sample <= view.lastSample;
}

// The labels in the band over the channels, each skipped that would touch the one before it.
void drawLabels(PageCanvas& canvas, const ReviewPage& page, const std::vector<RecordLabel>& labels,
                const RecordLayout& layout, std::int32_t top) {
    const std::int32_t height = page.dots(kSmallHeightMm);
    canvas.setTextStyle(TextStyle{height, true, TextAlign::Centre});
    // The lowest value lets the first label in view through wherever it stands.
    std::int32_t freeFrom = INT32_MIN;
    for (const RecordLabel& label : labels) {
        if (!inView(layout.view(), label.sample)) {
            continue;
        }
        const std::int32_t x = layout.xOf(label.sample);
        const std::int32_t halfWidth = canvas.textWidth(label.text) / 2;
        // With a label at x 100, half width 10 and a gap of 8 dots, the next may start at 118: one
        // that starts at 115 is skipped, one at 120 is drawn. This needs the labels in the order
        // of their samples.
        if (x - halfWidth < freeFrom) {
            continue;
        }
        canvas.setFontColour(label.colour);
        canvas.textOut(x, top, label.text);
        // Moves on only for a label that was drawn, so a skipped one takes no room from those
        // after it.
        freeFrom = x + halfWidth + page.dots(0.8);
    }
}

void shade(PageCanvas& canvas, const RecordLayout& layout, const RecordSpan& span, Colour colour) {
    const Box& plot = layout.plot();
    // The span is cut to the plot, so one that lies wholly outside leaves nothing to fill. The + 1
    // on the right includes the column of the last sample.
    const std::int32_t left = std::max(plot.left, layout.xOf(span.firstSample));
    const std::int32_t right = std::min(plot.right, layout.xOf(span.lastSample) + 1);
    if (left < right) {
        canvas.fillRect(left, plot.top, right, plot.bottom, colour);
    }
}

}  // namespace

void drawRecordFigure(PageCanvas& canvas, const ReviewPage& page, const Box& box,
                      const ExamRecord& record, double rateHz, const RecordFigure& figure,
                      const RecordView& view) {
    const RecordLayout layout(page, box, record, rateHz, view);
    const Box& plot = layout.plot();
    // The highlight goes first, so the shade of a rejected beat lies over it where the two meet.
    if (figure.highlight) {
        shade(canvas, layout, *figure.highlight, Colour::PaleBlue);
    }
    for (const RecordSpan& span : figure.shaded) {
        shade(canvas, layout, span, Colour::PaleRed);
    }
    const double from = layout.firstSeconds();
    const double to = layout.lastSeconds();
    // Both tick sets come from the plot's width: 2400 dots at 10 dots per mm ask for 9 major and
    // 40 fine steps. The max keeps the request at 1 or more in a narrow plot.
    const AxisTicks major =
        axisTicks(from, to, std::max(1, plot.width() / page.dots(kMajorTickMm)));
    const AxisTicks grid = axisTicks(from, to, std::max(1, plot.width() / page.dots(kGridMm)));
    drawGrid(canvas, page, layout, grid, major);
    // Worked out once, because x depends on the sample alone and not on the channel.
    const CurveSamples samples = curveSamples(layout);
    for (int channel = 1; layout.shows(channel); ++channel) {
        drawChannelLabels(canvas, page, layout, channel, box.left);
        drawCurve(canvas, page, layout, channelOf(record, channel), samples, channel);
    }
    for (const RecordMark& mark : figure.marks) {
        // A mark on a hidden channel or outside the view has no place in the plot.
        if (!layout.shows(mark.channel) || !inView(layout.view(), mark.sample)) {
            continue;
        }
        const std::int32_t x = layout.xOf(mark.sample);
        const std::int32_t y = layout.yOfSample(mark.channel, mark.sample);
        const std::int32_t half = page.dots(mark.emphasised ? kMarkHalfMm * 2 : kMarkHalfMm);
        drawPointMark(canvas, x, y, half, mark.colour);
        // A mark with a negative beat gets no letter, and markNear passes over it too.
        if (figure.lettered && mark.beat >= 0) {
            // Up and to the right of the mark, clear of the curve that runs through it.
            writeText(canvas, x + half + page.dots(0.3), y - half - page.dots(kLetterHeightMm),
                      pointLetter(mark.point),
                      TextStyle{page.dots(kLetterHeightMm), true, TextAlign::Left}, mark.colour);
        }
    }
    drawLabels(canvas, page, figure.labels, layout, box.top);
    drawTimeAxis(canvas, page, layout, major);
}

// Returns a pointer into figure.marks, valid only while that list is unchanged, or null when no
// mark is within reach.
const RecordMark* markNear(const RecordFigure& figure, const RecordLayout& layout, std::int32_t x,
                           std::int32_t y, std::int32_t reachDots) {
    const RecordMark* nearest = nullptr;
    // Starting from the square of the reach makes one comparison test both reach and nearness,
    // without a root. The 64-bit type keeps the squares from overflowing.
    std::int64_t nearestSquare = static_cast<std::int64_t>(reachDots) * reachDots;
    for (const RecordMark& mark : figure.marks) {
        if (mark.beat < 0 || !layout.shows(mark.channel) || !inView(layout.view(), mark.sample)) {
            continue;
        }
        const std::int64_t dx = layout.xOf(mark.sample) - x;
        const std::int64_t dy = layout.yOfSample(mark.channel, mark.sample) - y;
        // The limit itself counts: with a reach of 10, a mark 6 across and 8 down is taken. Of two
        // equally near marks the later wins, the one drawn on top.
        if (dx * dx + dy * dy <= nearestSquare) {
            nearestSquare = dx * dx + dy * dy;
            nearest = &mark;
        }
    }
    return nearest;
}

}  // namespace examview
