#include "markers/place_command.h"

namespace examview {

void placeMarkers(Canvas& canvas, ExamState& state) {
    drawRMarkers(canvas, state, kScreenRPass);
    drawMMarkers(canvas, state, kScreenMPass);
    drawZMarkers(canvas, state, kScreenZPass);
}

}  // namespace examview
