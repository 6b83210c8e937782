#pragma once

#include <cstdint>

#include "canvas/page_canvas.h"
#include "review_page/review_geometry.h"

namespace examview {

// A line from (x0, y0) to (x1, y1) in the pen as it stands.
void drawLine(PageCanvas& canvas, std::int32_t x0, std::int32_t y0, std::int32_t x1,
              std::int32_t y1);

// The outline of `box` in the pen as it stands.
void drawOutline(PageCanvas& canvas, const Box& box);

// Sets the pen's colour and width together, as every drawing of a page does before its lines.
void setPen(PageCanvas& canvas, Colour colour, std::int32_t widthDots);

// A filled square of side 2 x halfSide + 1 centred on (x, y): the mark of a point.
void drawPointMark(PageCanvas& canvas, std::int32_t x, std::int32_t y, std::int32_t halfSide,
                   Colour colour);

}  // namespace examview
