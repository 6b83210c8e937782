#pragma once

#include <array>
#include <cstdint>

#include "canvas/canvas.h"
#include "exam/exam_record.h"
#include "plot/plot_window.h"
#include "plot/stacking.h"

namespace examview {

// What differs between the curves on the picture and on paper.
struct CurveStyle {
    std::int32_t shift = 0;      // added to every y: the graph block's place on the page
    bool setPenColours = false;  // the picture draws red, blue, black; paper keeps the pen it has
};

constexpr CurveStyle kScreenCurves{0, true};

// The pen colours of channels 1, 2 and 3 on the picture.
constexpr std::array<Colour, 3> kChannelColours = {Colour::Red, Colour::Blue, Colour::Black};

// Draws channels 1, 2 and 3 through samples 1 to 1001 as three polylines through `window`,
// channels 2 and 3 lifted by their offsets and drawn 5 units lower.
void drawCurves(Canvas& canvas, const ExamRecord& record, const PlotWindow& window,
                const Stacking& stacking, const CurveStyle& style);

}  // namespace examview
