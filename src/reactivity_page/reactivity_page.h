#pragma once

#include <cstddef>

#include "canvas/page_canvas.h"
#include "reactivity/reactivity_result.h"
#include "review_page/review_geometry.h"

namespace examview {

// The reactivity of person `index` of `result` on one landscape page: a title; the averaged
// beats of the conditions overlaid; the table of the values and their changes against the
// baseline with the intervals; PEP and the heart rate beat by beat across the files.
void drawReactivityPage(PageCanvas& canvas, const ReviewPage& page, const ReactivityResult& result,
                        std::size_t index);

}  // namespace examview
