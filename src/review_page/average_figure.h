#pragma once

#include <string>
#include <vector>

#include "beats/beat_point.h"
#include "canvas/page_canvas.h"
#include "review_page/review_geometry.h"

namespace examview {

// A point of the averaged beat, in ms after its R, on its ECG (R) or its dZ/dt (B, C, X).
struct AveragePoint {
    std::string name;
    double ms = 0;
    Colour colour = Colour::Black;
    bool onEcg = false;
    BeatPoint point = BeatPoint::R;
    bool emphasised = false;
};

// The averaged beat as the review draws it: its dZ/dt and its ECG, value i at firstMs + i x
// sampleMs after R (firstMs negative: the beat starts before R).
struct AverageFigure {
    std::vector<double> dzdt;
    std::vector<double> ecg;
    double firstMs = 0;
    double sampleMs = 0;
    std::vector<AveragePoint> points;
    std::string title;
    // Under the time axis: the values read from the points.
    std::string values;
};

// Where the averaged beat lies in the box of its figure: the plot, the time in ms after R across
// it, and each curve on the range of its own values.
class AverageLayout {
  public:
    AverageLayout(const ReviewPage& page, const Box& box, const AverageFigure& figure);

    // Whether there is a beat to draw: values, and a positive sample spacing.
    bool drawable() const { return m_drawable; }
    const Box& plot() const { return m_plot; }
    double lastMs() const { return m_lastMs; }
    const LinearScale& time() const { return m_time; }
    const LinearScale& dzdt() const { return m_dzdt; }
    const LinearScale& ecg() const { return m_ecg; }
    // The time of the sample of the average nearest to `x`, within the average.
    double msAt(std::int32_t x) const;
    // Where `point` lies on its curve.
    std::int32_t yOf(const AveragePoint& point) const;

  private:
    const AverageFigure& m_figure;
    bool m_drawable;
    Box m_plot;
    double m_lastMs;
    LinearScale m_time;
    LinearScale m_dzdt;
    LinearScale m_ecg;
};

// The point of the figure (R aside: the beats are aligned on it) nearest to (x, y) within
// `reachDots`; nullptr when there is none.
const AveragePoint* averagePointNear(const AverageFigure& figure, const AverageLayout& layout,
                                     std::int32_t x, std::int32_t y, std::int32_t reachDots);

// The time axis under `plot` in ms after R, from `fromMs` to `toMs` on `time`: a grey line across
// the plot at each tick, its mark and number below, and the axis's name at the right.
void drawTimeAxis(PageCanvas& canvas, const ReviewPage& page, const Box& plot,
                  const LinearScale& time, double fromMs, double toMs);

// The averaged beat large in `box`: the dZ/dt thick, the ECG thin on its own range, a time axis
// in ms after R, each point marked on its curve and named over a line across the plot.
void drawAverageFigure(PageCanvas& canvas, const ReviewPage& page, const Box& box,
                       const AverageFigure& figure);

}  // namespace examview
