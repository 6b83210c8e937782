#pragma once

#include "canvas/page_canvas.h"
#include "reactivity/reactivity_result.h"
#include "review_page/review_geometry.h"

namespace examview {

// The averaged beats of a person's conditions in `box`, one time axis in ms after R: each
// condition's dZ/dt in its colour with its Q, B, C and X marked and named, its name and beats in
// a legend above.
void drawOverlayFigure(PageCanvas& canvas, const ReviewPage& page, const Box& box,
                       const PersonReactivity& person);

}  // namespace examview
