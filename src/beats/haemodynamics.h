#pragma once

#include "beats/beat_analysis.h"

namespace examview {

// The medians of the accepted beats that the haemodynamic formulas take.
struct BeatMedians {
    SummaryValue hrBpm;
    SummaryValue lvetMs;
    SummaryValue dzdtMax;  // counts
};

// Fills the haemodynamic values of `summary` from the medians, the header and the calibration;
// each value that cannot be computed is empty with the reason.
void computeHaemodynamics(const BeatMedians& medians, const ExamRecord& record,
                          const Calibration& calibration, BeatSummary& summary);

}  // namespace examview
