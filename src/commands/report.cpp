#include "commands/report.h"

#include "markers/marker_passes.h"
#include "numeric/round_half_even.h"
#include "plot/curves.h"

namespace examview {

namespace {

constexpr std::int32_t kHeaderLeftMm = 10;
constexpr std::int32_t kHeaderTopMm = 10;

// The printed twins of the marker passes: the page's window, the graph block's shift, the
// printer's own pen, and longer ticks that cross the curve.
MarkerPass paperPass(const ReportPage& page, MarkerTick tick) {
    return MarkerPass{SetPagePlotWindow(page.device), GraphShift(page.device, page.fontSize),
                      std::nullopt, std::nullopt, tick};
}

void PrintGrafik(Canvas& canvas, ExamState& state, const ReportPage& page) {
    state.plotWindow = SetPagePlotWindow(page.device);
    drawCurves(canvas, state.record, state.plotWindow, state.stacking,
               CurveStyle{GraphShift(page.device, page.fontSize), false});
}

}  // namespace

std::int32_t HeaderLeft(const ReportPage& page) {
    return MmToDotsX(page.device, kHeaderLeftMm);
}

std::int32_t HeaderLineY(const ReportPage& page, int k) {
    const std::int64_t halfSteps = std::int64_t{k - 1} * page.fontSize;
    return MmToDotsY(page.device, saturateToInt32(roundHalfEven(halfSteps, 2) + kHeaderTopMm));
}

void printReport(Canvas& canvas, ExamState& state, const ReportPage& page,
                 const HeaderTexts& captions, const HeaderTexts& texts) {
    for (int k = 1; k <= kHeaderRows; ++k) {
        const auto row = static_cast<std::size_t>(k - 1);
        canvas.textOut(HeaderLeft(page), HeaderLineY(page, k), captions[row] + " " + texts[row]);
    }
    PrintGrafik(canvas, state, page);
    const MarkerScene scene = state.markerScene();
    drawRMarkers(canvas, scene, paperPass(page, {-20, 30}));  // PrintR
    drawMMarkers(canvas, scene, paperPass(page, {-20, 30}));  // PrintM
    drawZMarkers(canvas, scene, paperPass(page, {-40, 40}));  // PrintZ
}

}  // namespace examview
