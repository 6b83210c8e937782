#pragma once

#include <optional>
#include <vector>

#include "beats/beat_analysis.h"

namespace examview {

// What the calibration lacks for a stroke volume (the ICG gain, Z0 or both), or empty.
std::optional<Reason> missingCalibration(const Calibration& calibration);

// Fills the haemodynamic values of `summary` from the accepted ones of `beats`, the header (or
// the calibration's values that stand for it) and the calibration: the stroke volumes, the
// cardiac output and what comes from it are the median and spread of the beats' own values, the
// body surface, the mean pressure and the thoracic fluid content the header's and the
// calibration's. Each value that cannot be computed is empty with the reason, each implausible
// one marked.
void computeHaemodynamics(const std::vector<Beat>& beats, const ExamRecord& record,
                          const Calibration& calibration, BeatSummary& summary);

// Fills `beat.values` from the beat's own intervals and (dZ/dt)max by the same formulas.
void computeBeatValues(Beat& beat, double msPerSample, const ExamRecord& record,
                       const Calibration& calibration);

}  // namespace examview
