#include "review/record_figure.h"

#include <algorithm>
#include <array>

#include "plot/curves.h"
#include "review/axis_ticks.h"
#include "review/page_drawing.h"
#include "review/review_text.h"

namespace examview {

const char* const kChannelNames[3] = {"ЭКГ", "dZ/dt", "ΔZ"};

namespace {

// The layout of the figure, in millimetres.
constexpr double kLabelColumnMm = 19;
constexpr double kLabelBandMm = 5;
constexpr double kStripGapMm = 2.5;
constexpr double kAxisBandMm = 7;
constexpr double kCurveWidthMm = 0.22;
constexpr double kMarkHalfMm = 0.55;
constexpr double kTickMm = 1.2;
constexpr double kNameHeightMm = 3.4;
constexpr double kSmallHeightMm = 2.4;
// A major tick at least every 25 mm, the grid at least every 6 mm.
constexpr double kMajorTickMm = 25;
constexpr double kGridMm = 6;
// Room above and below the extremes of a channel, as a share of its range.
constexpr double kHeadroom = 0.06;

struct Strip {
    Box box;
    LinearScale values;
    std::int16_t minimum;
    std::int16_t maximum;
};

Strip stripOf(const Channel& channel, const Box& box) {
    const auto [low, high] = std::minmax_element(channel.samples.begin(), channel.samples.end());
    const double room = (static_cast<double>(*high) - *low) * kHeadroom;
    return Strip{box, LinearScale(*low - room, *high + room, box.bottom, box.top), *low, *high};
}

void drawGrid(PageCanvas& canvas, const ReviewPage& page, const std::array<Strip, 3>& strips,
              const LinearScale& time, double seconds, const AxisTicks& grid,
              const AxisTicks& major) {
    for (const Strip& strip : strips) {
        setPen(canvas, Colour::LightGrey, 0);
        for (const double t : grid.values) {
            drawLine(canvas, time.at(t), strip.box.top, time.at(t), strip.box.bottom);
        }
        setPen(canvas, Colour::Grey, 0);
        for (const double t : major.values) {
            drawLine(canvas, time.at(t), strip.box.top, time.at(t), strip.box.bottom);
        }
        if (strip.minimum < 0 && strip.maximum > 0) {
            const std::int32_t zero = strip.values.at(0);
            setPen(canvas, Colour::Grey, 0);
            drawLine(canvas, time.at(0), zero, time.at(seconds), zero);
        }
        setPen(canvas, Colour::Grey, page.dots(0.15));
        drawOutline(canvas, strip.box);
    }
}

void drawChannelLabels(PageCanvas& canvas, const ReviewPage& page, const Strip& strip, int channel,
                       std::int32_t left) {
    const TextStyle name{page.dots(kNameHeightMm), true, TextAlign::Left};
    const TextStyle small{page.dots(kSmallHeightMm), false, TextAlign::Left};
    const std::int32_t middle = (strip.box.top + strip.box.bottom) / 2;
    writeText(canvas, left, middle - page.dots(kNameHeightMm * 0.6), kChannelNames[channel - 1],
              name, kChannelColours[channel - 1]);
    writeText(canvas, left, strip.box.top, "макс " + std::to_string(strip.maximum), small,
              Colour::Grey);
    writeText(canvas, left, strip.box.bottom - page.dots(kSmallHeightMm * 1.2),
              "мин " + std::to_string(strip.minimum), small, Colour::Grey);
}

void drawCurve(PageCanvas& canvas, const ReviewPage& page, const Strip& strip,
               const Channel& channel, Colour colour, const LinearScale& time, double rateHz) {
    setPen(canvas, colour, page.dots(kCurveWidthMm));
    canvas.moveTo(time.at(0), strip.values.at(channel.sampleAt(1)));
    for (int k = 2; k <= kSamplesPerChannel; ++k) {
        canvas.lineTo(time.at((k - 1) / rateHz), strip.values.at(channel.sampleAt(k)));
    }
}

void drawTimeAxis(PageCanvas& canvas, const ReviewPage& page, const Box& plot,
                  const LinearScale& time, const AxisTicks& major) {
    const TextStyle label{page.dots(kSmallHeightMm), false, TextAlign::Centre};
    const std::int32_t labelTop = plot.bottom + page.dots(kTickMm + 0.6);
    setPen(canvas, Colour::Black, page.dots(0.15));
    for (const double t : major.values) {
        drawLine(canvas, time.at(t), plot.bottom, time.at(t), plot.bottom + page.dots(kTickMm));
        writeText(canvas, time.at(t), labelTop, decimalText(t, major.decimals), label,
                  Colour::Black);
    }
    // Left of the label of 0 s, however wide that is.
    canvas.setTextStyle(label);
    const std::int32_t zeroHalfWidth = canvas.textWidth(decimalText(0, major.decimals)) / 2;
    writeText(canvas, plot.left - zeroHalfWidth - page.dots(1.5), labelTop, "t, с",
              TextStyle{page.dots(kSmallHeightMm), true, TextAlign::Right}, Colour::Black);
}

// The labels in the band over the channels, each skipped that would touch the one before it.
void drawLabels(PageCanvas& canvas, const ReviewPage& page, const std::vector<RecordLabel>& labels,
                const LinearScale& time, double rateHz, std::int32_t top) {
    const std::int32_t height = page.dots(kSmallHeightMm);
    canvas.setTextStyle(TextStyle{height, true, TextAlign::Centre});
    std::int32_t freeFrom = INT32_MIN;
    for (const RecordLabel& label : labels) {
        const std::int32_t x = time.at((label.sample - 1) / rateHz);
        const std::int32_t halfWidth = canvas.textWidth(label.text) / 2;
        if (x - halfWidth < freeFrom) {
            continue;
        }
        canvas.setFontColour(label.colour);
        canvas.textOut(x, top, label.text);
        freeFrom = x + halfWidth + page.dots(0.8);
    }
}

}  // namespace

void drawRecordFigure(PageCanvas& canvas, const ReviewPage& page, const Box& box,
                      const ExamRecord& record, double rateHz, const RecordFigure& figure) {
    const Box plot{box.left + page.dots(kLabelColumnMm), box.top + page.dots(kLabelBandMm),
                   box.right, box.bottom - page.dots(kAxisBandMm)};
    const double seconds = kSamplesPerChannel / rateHz;
    const LinearScale time(0, seconds, plot.left, plot.right);
    const std::int32_t gap = page.dots(kStripGapMm);
    const std::int32_t stripHeight = (plot.height() - 2 * gap) / 3;
    // Channel 1, the ECG, on top, so that each R stands right above the points it starts.
    const auto stripAt = [&](int channel) {
        const std::int32_t top = plot.top + (channel - 1) * (stripHeight + gap);
        return stripOf(channelOf(record, channel),
                       Box{plot.left, top, plot.right, top + stripHeight});
    };
    const std::array<Strip, 3> strips = {stripAt(1), stripAt(2), stripAt(3)};
    const auto stripFor = [&](int channel) -> const Strip& { return strips[channel - 1]; };

    for (const RecordSpan& span : figure.shaded) {
        canvas.fillRect(time.at((span.firstSample - 1) / rateHz), plot.top,
                        time.at((span.lastSample - 1) / rateHz) + 1, plot.bottom, Colour::PaleRed);
    }
    const AxisTicks major =
        axisTicks(0, seconds, std::max(1, plot.width() / page.dots(kMajorTickMm)));
    const AxisTicks grid = axisTicks(0, seconds, std::max(1, plot.width() / page.dots(kGridMm)));
    drawGrid(canvas, page, strips, time, seconds, grid, major);
    for (int channel = 1; channel <= 3; ++channel) {
        drawChannelLabels(canvas, page, stripFor(channel), channel, box.left);
        drawCurve(canvas, page, stripFor(channel), channelOf(record, channel),
                  kChannelColours[channel - 1], time, rateHz);
    }
    for (const RecordMark& mark : figure.marks) {
        if (mark.channel < 1 || mark.channel > 3 || mark.sample < 1 ||
            mark.sample > kSamplesPerChannel) {
            continue;
        }
        const Strip& strip = stripFor(mark.channel);
        drawPointMark(canvas, time.at((mark.sample - 1) / rateHz),
                      strip.values.at(channelOf(record, mark.channel).sampleAt(mark.sample)),
                      page.dots(kMarkHalfMm), mark.colour);
    }
    drawLabels(canvas, page, figure.labels, time, rateHz, box.top);
    drawTimeAxis(canvas, page, plot, time, major);
}

}  // namespace examview
