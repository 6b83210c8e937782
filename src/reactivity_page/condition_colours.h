#pragma once

#include <cstddef>

#include "canvas/canvas.h"

namespace examview {

// The colour of a person's condition `index` (0: the baseline) in every figure of the page.
Colour conditionColour(std::size_t index);

}  // namespace examview
