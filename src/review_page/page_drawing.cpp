/*
 * Builds lines, box outlines, pen changes and square marks out of the canvas's basic calls.
 */
#include "review_page/page_drawing.h"

namespace examview {

void drawLine(PageCanvas& canvas, std::int32_t x0, std::int32_t y0, std::int32_t x1,
              std::int32_t y1) {
    canvas.moveTo(x0, y0);
    canvas.lineTo(x1, y1);
}

// Four sides take five points: the last line returns to the first corner.
void drawOutline(PageCanvas& canvas, const Box& box) {
    canvas.moveTo(box.left, box.top);
    canvas.lineTo(box.right, box.top);
    canvas.lineTo(box.right, box.bottom);
    canvas.lineTo(box.left, box.bottom);
    canvas.lineTo(box.left, box.top);
}

void setPen(PageCanvas& canvas, Colour colour, std::int32_t widthDots) {
    canvas.setPenColour(colour);
    canvas.setPenWidth(widthDots);
}

void drawPointMark(PageCanvas& canvas, std::int32_t x, std::int32_t y, std::int32_t halfSide,
                   Colour colour) {
    // The + 1 makes up for exclusive right and bottom edges: halfSide 2 covers five dots, x - 2 to
    // x + 2.
    canvas.fillRect(x - halfSide, y - halfSide, x + halfSide + 1, y + halfSide + 1, colour);
}

}  // namespace examview
