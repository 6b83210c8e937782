#pragma once

#include <cstdint>
#include <optional>

#include "canvas/canvas.h"
#include "exam/exam_state.h"

namespace examview {

// Where a marker's line runs, relative to the point of its sample: from y + fromDy to y + toDy.
struct MarkerTick {
    std::int32_t fromDy = 0;
    std::int32_t toDy = 0;
};

// What differs between a marker pass on the picture and on paper. The search is the same.
struct MarkerPass {
    std::optional<PlotWindow> window;  // written at the start of the pass; else the last one holds
    std::int32_t shift = 0;            // added to every y: the graph block's place on the page
    std::optional<Colour> penColour;   // set at the start; paper keeps the pen it has
    std::optional<Colour> fontColour;  // set at the start
    MarkerTick tick;
};

// The R markers on channel 1.
void drawRMarkers(Canvas& canvas, ExamState& state, const MarkerPass& pass);

// The M markers on channel 2; refills the M-peak table, each entry before its marker is drawn.
// Peaks past the 79 that the table holds are still marked.
void drawMMarkers(Canvas& canvas, ExamState& state, const MarkerPass& pass);

// The Z markers on channel 2, from the M-peak table as it stands.
void drawZMarkers(Canvas& canvas, ExamState& state, const MarkerPass& pass);

}  // namespace examview
