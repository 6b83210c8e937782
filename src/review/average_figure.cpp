#include "review/average_figure.h"

#include <algorithm>
#include <cmath>

#include "review/axis_ticks.h"
#include "review/page_drawing.h"
#include "review/review_text.h"

namespace examview {

namespace {

constexpr double kTitleHeightMm = 3;
constexpr double kTextHeightMm = 2.4;
constexpr double kNameHeightMm = 3;
constexpr double kTitleBandMm = 5;
constexpr double kNameBandMm = 4.5;
constexpr double kAxisBandMm = 11;
constexpr double kTickMm = 1.2;
constexpr double kMajorTickMm = 12;
constexpr double kHeadroom = 0.08;

LinearScale valueScale(const std::vector<double>& values, const Box& plot) {
    if (values.empty()) {
        return LinearScale(0, 0, plot.bottom, plot.top);
    }
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const double room = (*high - *low) * kHeadroom;
    return LinearScale(*low - room, *high + room, plot.bottom, plot.top);
}

void drawCurve(PageCanvas& canvas, const std::vector<double>& values, const AverageFigure& figure,
               const LinearScale& time, const LinearScale& scale) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::int32_t x = time.at(figure.firstMs + i * figure.sampleMs);
        if (i == 0) {
            canvas.moveTo(x, scale.at(values[i]));
        } else {
            canvas.lineTo(x, scale.at(values[i]));
        }
    }
}

// The value of a curve at `ms` after R: the nearest sample's.
double valueAt(const std::vector<double>& values, const AverageFigure& figure, double ms) {
    const double index = std::nearbyint((ms - figure.firstMs) / figure.sampleMs);
    const double last = static_cast<double>(values.size()) - 1;
    return values[static_cast<std::size_t>(std::clamp(index, 0.0, last))];
}

void drawTimeAxis(PageCanvas& canvas, const ReviewPage& page, const Box& plot,
                  const LinearScale& time, double fromMs, double toMs) {
    const AxisTicks ticks =
        axisTicks(fromMs, toMs, std::max(1, plot.width() / page.dots(kMajorTickMm)));
    const TextStyle label{page.dots(kTextHeightMm), false, TextAlign::Centre};
    for (const double ms : ticks.values) {
        setPen(canvas, Colour::LightGrey, 0);
        drawLine(canvas, time.at(ms), plot.top, time.at(ms), plot.bottom);
        setPen(canvas, Colour::Black, page.dots(0.15));
        drawLine(canvas, time.at(ms), plot.bottom, time.at(ms), plot.bottom + page.dots(kTickMm));
        writeText(canvas, time.at(ms), plot.bottom + page.dots(kTickMm + 0.5),
                  decimalText(ms, ticks.decimals), label, Colour::Black);
    }
    writeText(canvas, plot.right, plot.bottom + page.dots(kTickMm + 0.5 + kTextHeightMm * 1.3),
              "мс после R", TextStyle{page.dots(kTextHeightMm), true, TextAlign::Right},
              Colour::Black);
}

}  // namespace

void drawAverageFigure(PageCanvas& canvas, const ReviewPage& page, const Box& box,
                       const AverageFigure& figure) {
    writeText(canvas, box.left, box.top, figure.title,
              TextStyle{page.dots(kTitleHeightMm), true, TextAlign::Left}, Colour::Black);
    const Box plot{box.left, box.top + page.dots(kTitleBandMm + kNameBandMm), box.right,
                   box.bottom - page.dots(kAxisBandMm)};
    setPen(canvas, Colour::Grey, page.dots(0.15));
    drawOutline(canvas, plot);
    if (figure.dzdt.empty() || !(figure.sampleMs > 0)) {
        writeText(canvas, (plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2,
                  "нет принятых ударов",
                  TextStyle{page.dots(kTextHeightMm), false, TextAlign::Centre}, Colour::Grey);
        return;
    }
    const double lastMs =
        figure.firstMs + (static_cast<double>(figure.dzdt.size()) - 1) * figure.sampleMs;
    const LinearScale time(figure.firstMs, lastMs, plot.left, plot.right);
    drawTimeAxis(canvas, page, plot, time, figure.firstMs, lastMs);
    const LinearScale dzdt = valueScale(figure.dzdt, plot);
    if (*std::min_element(figure.dzdt.begin(), figure.dzdt.end()) < 0) {
        setPen(canvas, Colour::Grey, 0);
        drawLine(canvas, plot.left, dzdt.at(0), plot.right, dzdt.at(0));
    }
    const LinearScale ecg = valueScale(figure.ecg, plot);
    setPen(canvas, Colour::Red, page.dots(0.2));
    drawCurve(canvas, figure.ecg, figure, time, ecg);
    setPen(canvas, Colour::Blue, page.dots(0.45));
    drawCurve(canvas, figure.dzdt, figure, time, dzdt);

    const TextStyle name{page.dots(kNameHeightMm), true, TextAlign::Centre};
    std::int32_t freeFrom = INT32_MIN;
    for (const AveragePoint& point : figure.points) {
        if (!(point.ms >= figure.firstMs && point.ms <= lastMs)) {
            continue;
        }
        const std::int32_t x = time.at(point.ms);
        setPen(canvas, point.colour, page.dots(0.15));
        drawLine(canvas, x, plot.top, x, plot.bottom);
        canvas.setTextStyle(name);
        const std::int32_t halfWidth = canvas.textWidth(point.name) / 2;
        if (x - halfWidth >= freeFrom) {
            writeText(canvas, x, plot.top - page.dots(kNameBandMm), point.name, name, point.colour);
            freeFrom = x + halfWidth + page.dots(0.5);
        } else {
            // Too close to the name before it: inside the plot, right of its line.
            writeText(canvas, x + page.dots(0.8), plot.top + page.dots(0.5), point.name,
                      TextStyle{name.heightDots, true, TextAlign::Left}, point.colour);
        }
        const std::int32_t y = point.onEcg && !figure.ecg.empty()
                                   ? ecg.at(valueAt(figure.ecg, figure, point.ms))
                                   : dzdt.at(valueAt(figure.dzdt, figure, point.ms));
        drawPointMark(canvas, x, y, page.dots(0.8), point.colour);
    }
    writeText(canvas, box.left, box.bottom - page.dots(kTextHeightMm * 1.2), figure.values,
              TextStyle{page.dots(kTextHeightMm), false, TextAlign::Left}, Colour::Black);
}

}  // namespace examview
