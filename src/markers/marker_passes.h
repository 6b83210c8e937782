#pragma once

#include <cstdint>
#include <optional>

#include "canvas/canvas.h"
#include "exam/exam_record.h"
#include "markers/mpeak_table.h"
#include "plot/plot_window.h"
#include "plot/stacking.h"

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

enum class MarkerKind { R, M, Z };

// A marker as placed: its sample, the sample's value, and the point it stands on (the curve's
// point for that sample, before the tick's own offsets).
struct MarkerPoint {
    MarkerKind kind = MarkerKind::R;
    std::int32_t sample = 0;
    std::int16_t value = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Told of every marker a pass draws, as it is drawn.
class MarkerObserver {
  public:
    virtual ~MarkerObserver() = default;
    virtual void marked(const MarkerPoint& marker) = 0;
};

// What the passes work on: the examination, the window its points go through (a pass may set
// it), the stacking that lifts channel 2, and the M-peak table that the M pass fills for Z.
struct MarkerScene {
    const ExamRecord& record;
    PlotWindow& plotWindow;
    const Stacking& stacking;
    MPeakTable& mPeakTable;
};

// The R markers on channel 1.
void drawRMarkers(Canvas& canvas, const MarkerScene& scene, const MarkerPass& pass,
                  MarkerObserver* observer = nullptr);

// The M markers on channel 2; refills the M-peak table, each entry before its marker is drawn.
// Peaks past the 79 that the table holds are still marked.
void drawMMarkers(Canvas& canvas, const MarkerScene& scene, const MarkerPass& pass,
                  MarkerObserver* observer = nullptr);

// The Z markers on channel 2, from the M-peak table as it stands.
void drawZMarkers(Canvas& canvas, const MarkerScene& scene, const MarkerPass& pass,
                  MarkerObserver* observer = nullptr);

}  // namespace examview
