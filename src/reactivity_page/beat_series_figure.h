#pragma once

#include <string>

#include "canvas/page_canvas.h"
#include "reactivity/reactivity_result.h"
#include "review_page/review_geometry.h"

namespace examview {

// One value of a person's accepted beats, beat by beat, across the files in the sheet's order:
// a point per beat in its condition's colour, a grey line between files, the value's range on
// the left. `valueName` names it as reactivityValues() does; `title` is the figure's.
void drawBeatSeries(PageCanvas& canvas, const ReviewPage& page, const Box& box,
                    const ReactivityResult& result, const PersonReactivity& person,
                    const char* valueName, const std::string& title);

}  // namespace examview
