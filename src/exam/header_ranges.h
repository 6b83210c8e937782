#pragma once

#include <cmath>

namespace examview {

// A range of values, named as the messages about a value outside it name the value: the header's
// below, and the ranges of the beat analysis.
struct ValueRange {
    const char* name;
    double low;
    double high;
};

// What human bodies give for the header's values: outside them a value was mistyped, or the
// record is no examination.
constexpr ValueRange kHumanElectrodeDistanceCm{"electrode distance", 5.0, 100.0};
constexpr ValueRange kHumanHeightCm{"height", 40.0, 250.0};
constexpr ValueRange kHumanWeightKg{"weight", 2.0, 400.0};
constexpr ValueRange kHumanSystolicMmHg{"systolic pressure", 40.0, 300.0};
constexpr ValueRange kHumanDiastolicMmHg{"diastolic pressure", 10.0, 250.0};

// Whether `value` is finite and lies in `range`, its ends included.
inline bool inRange(const ValueRange& range, double value) {
    return std::isfinite(value) && value >= range.low && value <= range.high;
}

}  // namespace examview
