#pragma once

#include <string>
#include <vector>

#include "canvas/page_canvas.h"
#include "review/review_geometry.h"

namespace examview {

// A point of the averaged beat, in ms after its R, on its ECG (R) or its dZ/dt (B, C, X).
struct AveragePoint {
    std::string name;
    double ms = 0;
    Colour colour = Colour::Black;
    bool onEcg = false;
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

// The averaged beat large in `box`: the dZ/dt thick, the ECG thin on its own range, a time axis
// in ms after R, each point marked on its curve and named over a line across the plot.
void drawAverageFigure(PageCanvas& canvas, const ReviewPage& page, const Box& box,
                       const AverageFigure& figure);

}  // namespace examview
