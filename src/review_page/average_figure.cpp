/*
 * Draws the averaged beat and answers where its samples and points lie. AverageLayout derives the
 * plot and the scales from page, box and figure; drawing, msAt and averagePointNear all work from
 * it, so a layout built from the same three gives the coordinates that were drawn. The dZ/dt and
 * the ECG share the time scale, but each has its own vertical one. Without a drawable beat, the
 * title and an empty frame with a notice remain.
 */
#include "review_page/average_figure.h"

#include <algorithm>
#include <cmath>

#include "review_page/axis_ticks.h"
#include "review_page/page_drawing.h"
#include "review_page/review_text.h"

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

// Fits the scale to the curve with headroom at both ends: values from -50 to 150 get a room of 16
// and a scale from -66 to 166. An empty curve gets a zero range, so that the layout can be built
// before anyone asks whether it is drawable.
LinearScale valueScale(const std::vector<double>& values, const Box& plot) {
    if (values.empty()) {
        return LinearScale(0, 0, plot.bottom, plot.top);
    }
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const double room = (*high - *low) * kHeadroom;
    return LinearScale(*low - room, *high + room, plot.bottom, plot.top);
}

// The first value moves the pen and the rest draw, so an empty curve, such as a missing ECG,
// leaves nothing on the canvas.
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
    // With firstMs -250 and sampleMs 2, a time of 100.6 ms gives 175.3 and so value 175. Times
    // outside the curve take the value at its nearer end. The curve must not be empty, since the
    // clamp would then get an upper bound of -1.
    const double index = std::nearbyint((ms - figure.firstMs) / figure.sampleMs);
    const double last = static_cast<double>(values.size()) - 1;
    return values[static_cast<std::size_t>(std::clamp(index, 0.0, last))];
}

// The ECG may be missing, but not the dZ/dt, whose length sets the time range. The spacing must be
// positive because times are divided by it to find an index.
bool drawableFigure(const AverageFigure& figure) {
    return !figure.dzdt.empty() && figure.sampleMs > 0;
}

}  // namespace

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
    // The name starts 4.82 mm under the plot, below the row of numbers, and ends at about 7.2 mm.
    // The values line of drawAverageFigure starts about 8.1 mm under the plot, so the 11 mm axis
    // band holds all three rows.
    writeText(canvas, plot.right, plot.bottom + page.dots(kTickMm + 0.5 + kTextHeightMm * 1.3),
              "мс после R", TextStyle{page.dots(kTextHeightMm), true, TextAlign::Right},
              Colour::Black);
}

// Keeps a reference to the figure, which must outlive the layout. The members are initialised in
// the order of their declaration, and the scales need m_plot and m_lastMs, so those must stay
// declared before them. 151 values from -200 ms at 4 ms end at -200 + 150 * 4 = 400 ms; taking at
// least one value keeps the end from falling before the start when there are none.
AverageLayout::AverageLayout(const ReviewPage& page, const Box& box, const AverageFigure& figure)
    : m_figure(figure),
      m_drawable(drawableFigure(figure)),
      m_plot{box.left, box.top + page.dots(kTitleBandMm + kNameBandMm), box.right,
             box.bottom - page.dots(kAxisBandMm)},
      m_lastMs(figure.firstMs +
               (static_cast<double>(std::max<std::size_t>(figure.dzdt.size(), 1)) - 1) *
                   figure.sampleMs),
      m_time(figure.firstMs, m_lastMs, m_plot.left, m_plot.right),
      m_dzdt(valueScale(figure.dzdt, m_plot)),
      m_ecg(valueScale(figure.ecg, m_plot)) {}

// Reverses the time scale and snaps to a sample. In a plot that starts at x = 100, is 600 wide and
// covers -200 to 400 ms, x = 353 is 53 ms; at 4 ms a sample that is index 63.25, so sample 63 and
// 52 ms. An x outside the plot gives the first or last sample, and a figure that is not drawable
// gives 0.
double AverageLayout::msAt(std::int32_t x) const {
    if (!m_drawable) {
        return 0;
    }
    const double ms = m_figure.firstMs + (static_cast<double>(x) - m_plot.left) /
                                             std::max(1, m_plot.width()) *
                                             (m_lastMs - m_figure.firstMs);
    const double last = static_cast<double>(m_figure.dzdt.size()) - 1;
    const double index =
        std::clamp(std::nearbyint((ms - m_figure.firstMs) / m_figure.sampleMs), 0.0, last);
    return m_figure.firstMs + index * m_figure.sampleMs;
}

// A point of the ECG falls back to the dZ/dt when there is no ECG. Call it only on a drawable
// layout, as valueAt needs values and a positive spacing.
std::int32_t AverageLayout::yOf(const AveragePoint& point) const {
    return point.onEcg && !m_figure.ecg.empty()
               ? m_ecg.at(valueAt(m_figure.ecg, m_figure, point.ms))
               : m_dzdt.at(valueAt(m_figure.dzdt, m_figure, point.ms));
}

// Compares squared distances, so no root is needed. The limit starts at the square of the reach
// and shrinks with each hit: with a reach of 10, a point 6 and 8 dots away (100) still counts, and
// a later one at 5 and 5 (50) replaces it. On a tie the later point wins. The result points into
// figure.points and lasts only as long as that vector is left unchanged. `layout` must belong to
// `figure`.
const AveragePoint* averagePointNear(const AverageFigure& figure, const AverageLayout& layout,
                                     std::int32_t x, std::int32_t y, std::int32_t reachDots) {
    if (!layout.drawable()) {
        return nullptr;
    }
    const AveragePoint* nearest = nullptr;
    std::int64_t nearestSquare = static_cast<std::int64_t>(reachDots) * reachDots;
    for (const AveragePoint& point : figure.points) {
        if (point.point == BeatPoint::R) {
            continue;
        }
        const std::int64_t dx = layout.time().at(point.ms) - x;
        const std::int64_t dy = layout.yOf(point) - y;
        if (dx * dx + dy * dy <= nearestSquare) {
            nearestSquare = dx * dx + dy * dy;
            nearest = &point;
        }
    }
    return nearest;
}

void drawAverageFigure(PageCanvas& canvas, const ReviewPage& page, const Box& box,
                       const AverageFigure& figure) {
    writeText(canvas, box.left, box.top, figure.title,
              TextStyle{page.dots(kTitleHeightMm), true, TextAlign::Left}, Colour::Black);
    const AverageLayout layout(page, box, figure);
    const Box& plot = layout.plot();
    setPen(canvas, Colour::Grey, page.dots(0.15));
    drawOutline(canvas, plot);
    if (!layout.drawable()) {
        writeText(canvas, (plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2,
                  "нет принятых ударов",
                  TextStyle{page.dots(kTextHeightMm), false, TextAlign::Centre}, Colour::Grey);
        return;
    }
    const double lastMs = layout.lastMs();
    const LinearScale& time = layout.time();
    drawTimeAxis(canvas, page, plot, time, figure.firstMs, lastMs);
    const LinearScale& dzdt = layout.dzdt();
    // The zero line is needed only when the dZ/dt goes below zero. The curve has values here,
    // because the undrawable case has already returned.
    if (*std::min_element(figure.dzdt.begin(), figure.dzdt.end()) < 0) {
        setPen(canvas, Colour::Grey, 0);
        drawLine(canvas, plot.left, dzdt.at(0), plot.right, dzdt.at(0));
    }
    // The thin ECG goes first, so that the thick dZ/dt lies over it where they cross.
    setPen(canvas, Colour::Red, page.dots(0.2));
    drawCurve(canvas, figure.ecg, figure, time, layout.ecg());
    setPen(canvas, Colour::Blue, page.dots(0.45));
    drawCurve(canvas, figure.dzdt, figure, time, dzdt);

    const TextStyle name{page.dots(kNameHeightMm), true, TextAlign::Centre};
    std::int32_t freeFrom = INT32_MIN;
    for (const AveragePoint& point : figure.points) {
        // Written as a negated range test so that a time that is not a number is skipped along
        // with those outside the average.
        if (!(point.ms >= figure.firstMs && point.ms <= lastMs)) {
            continue;
        }
        const std::int32_t x = time.at(point.ms);
        setPen(canvas, point.colour, page.dots(0.15));
        drawLine(canvas, x, plot.top, x, plot.bottom);
        // Set again for each point, because the width below has to be measured in the style of the
        // names and the texts written in between change it.
        canvas.setTextStyle(name);
        const std::int32_t halfWidth = canvas.textWidth(point.name) / 2;
        if (x - halfWidth >= freeFrom) {
            writeText(canvas, x, plot.top - page.dots(kNameBandMm), point.name, name, point.colour);
            // Only names in the band move this limit; one put inside the plot takes no room there.
            // With x = 200, a half width of 10 and a gap of 3 the band is free from 213, so a name
            // centred at 215, starting at 205, goes inside.
            freeFrom = x + halfWidth + page.dots(0.5);
        } else {
            // Too close to the name before it: inside the plot, right of its line.
            writeText(canvas, x + page.dots(0.8), plot.top + page.dots(0.5), point.name,
                      TextStyle{name.heightDots, true, TextAlign::Left}, point.colour);
        }
        drawPointMark(canvas, x, layout.yOf(point), page.dots(point.emphasised ? 1.4 : 0.8),
                      point.colour);
    }
    writeText(canvas, box.left, box.bottom - page.dots(kTextHeightMm * 1.2), figure.values,
              TextStyle{page.dots(kTextHeightMm), false, TextAlign::Left}, Colour::Black);
}

}  // namespace examview
