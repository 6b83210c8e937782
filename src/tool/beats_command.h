#pragma once

#include <string>
#include <vector>

#include "beats/beat_analysis.h"

namespace examview {

// `examtool beats`: one JSON line per file in the order given, and with `csv` one row per beat
// of every file. Returns 0, or 1 when a file or the CSV reported an error (on stderr).
int beatsCommand(const std::vector<std::string>& files, double rateHz,
                 const Calibration& calibration, const std::string& csv);

}  // namespace examview
