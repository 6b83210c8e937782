#pragma once

#include "exam/exam_record.h"
#include "markers/marker_passes.h"
#include "markers/mpeak_table.h"
#include "plot/plot_window.h"
#include "plot/stacking.h"

namespace examview {

// What the commands share for the whole run: all zero at start, never saved.
struct ExamState {
    ExamRecord record;
    PlotWindow plotWindow;
    Stacking stacking;
    MPeakTable mPeakTable;

    MarkerScene markerScene() { return MarkerScene{record, plotWindow, stacking, mPeakTable}; }
};

}  // namespace examview
