#pragma once

#include <cstdint>

#include "canvas/canvas.h"
#include "commands/exam_state.h"

namespace examview {

// The window's picture, Image1, in pixels.
constexpr std::int32_t kPictureWidthPx = 345;
constexpr std::int32_t kPictureHeightPx = 305;

// The picture's share of the Data command: the window of a picture widthPx x heightPx (the 30
// rows below the zero line keep room for the negative samples of channel 1), the stacking of the
// examination, then the three coloured curves. Throws FloatError on an empty value range, with
// the window and the stacking already written.
void drawData(Canvas& canvas, ExamState& state, std::int32_t widthPx, std::int32_t heightPx);

}  // namespace examview
