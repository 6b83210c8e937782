#include "markers/place_command.h"

namespace examview {

void placeMarkers(Canvas& canvas, ExamState& state, MarkerObserver* observer) {
    drawRMarkers(canvas, state, kScreenRPass, observer);
    drawMMarkers(canvas, state, kScreenMPass, observer);
    drawZMarkers(canvas, state, kScreenZPass, observer);
}

}  // namespace examview
