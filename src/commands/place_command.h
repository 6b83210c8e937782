#pragma once

#include "canvas/canvas.h"
#include "commands/exam_state.h"
#include "markers/marker_passes.h"

namespace examview {

// The marker passes on the picture (MaxR, MaxM, GelZ): through the window as it stands, each with
// its own colours and tick.
constexpr MarkerPass kScreenRPass{std::nullopt, 0, Colour::Black, Colour::Black, {-7, 0}};
constexpr MarkerPass kScreenMPass{std::nullopt, 0, Colour::Red, std::nullopt, {5, -4}};
constexpr MarkerPass kScreenZPass{std::nullopt, 0, Colour::Red, std::nullopt, {20, -6}};

// The Place command: R, then M, then Z markers on the picture. An error ends it where it arose.
void placeMarkers(Canvas& canvas, ExamState& state, MarkerObserver* observer = nullptr);

}  // namespace examview
