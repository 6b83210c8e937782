#pragma once

#include <optional>

#include "beats/calibration_limits.h"

namespace examview {

// The calibration a source gives beside the command line's options, each value empty where it
// gives none: a row of the calibration sheet, the values saved with the corrections.
struct CalibrationValues {
    std::optional<double> icgGainOhmPerSPerCount;
    std::optional<double> z0Ohm;
    std::optional<double> rhoOhmCm;
    std::optional<double> cvpMmHg;
    std::optional<double> heightCm;
    std::optional<double> weightKg;
    std::optional<double> electrodeDistanceCm;
};

// A value of them: its name (the sheet's column, the corrections file's key), its member and the
// values it may hold (those of the command line's option).
struct CalibrationField {
    const char* name;
    std::optional<double> CalibrationValues::*value;
    const CalibrationLimit* limit;
};
extern const CalibrationField kCalibrationFields[7];

}  // namespace examview
