#pragma once

#include <string>

#include "temp_folder.h"

namespace examview::testing {

// The real examination kept with the tests (ECG and impedance cardiogram at 1000 Hz), and the
// ways of making it a bad input of each kind.
const std::string kRealExam = EXAMVIEW_BEATS_DATA_DIR "/ea_1_n.dat";

// At this gain the stroke volume (Kubicek) and cardiac output of the real examination are ten
// times a body's, marked, with Z0 25 Ohm as plausible.
constexpr double kTenfoldGain = 0.005;

// A copy of the real examination one byte longer than a record, which the examination check
// warns of, in `temp` as `name`; returns its path.
inline std::string longerExam(const TempFolder& temp, const std::string& name) {
    const std::string path = temp.path(name);
    writeBytes(path, readBytes(kRealExam) + "x");
    return path;
}

// Corrections of the real examination that move the B of its second beat and correct a beat at
// R 17, which is not found: a warning.
constexpr const char* kCorrectionsWithAWarning =
    R"({"format": "examview beat corrections", "version": 1, "rate_hz": 1000, )"
    R"("b_rule": "steep-onset", "beats": [)"
    R"({"r": 975, "b": 1092, "user": "anna", "time": "2026-12-25T04:20:00Z"}, )"
    R"({"r": 17, "b": 40, "user": "anna", "time": "2026-12-25T04:20:41Z"}]})";

}  // namespace examview::testing
