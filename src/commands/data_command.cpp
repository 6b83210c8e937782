#include "commands/data_command.h"

#include "plot/curves.h"

namespace examview {

namespace {

constexpr std::int32_t kNegativeStripPx = 30;

}  // namespace

void drawData(Canvas& canvas, ExamState& state, std::int32_t widthPx, std::int32_t heightPx) {
    state.plotWindow = PlotWindow{0, widthPx, 0, heightPx - kNegativeStripPx};
    state.stacking = computeStacking(state.record);
    drawCurves(canvas, state.record, state.plotWindow, state.stacking, kScreenCurves);
}

}  // namespace examview
