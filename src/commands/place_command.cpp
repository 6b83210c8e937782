#include "commands/place_command.h"

namespace examview {

void placeMarkers(Canvas& canvas, ExamState& state, MarkerObserver* observer) {
    const MarkerScene scene = state.markerScene();
    drawRMarkers(canvas, scene, kScreenRPass, observer);
    drawMMarkers(canvas, scene, kScreenMPass, observer);
    drawZMarkers(canvas, scene, kScreenZPass, observer);
}

}  // namespace examview
