#pragma once

#include <optional>
#include <string>

#include "beats/beat_analysis.h"

namespace examview {

// The summary CSV of `examtool beats`: one row per examination, its header first.
std::string summaryCsvHeader();

// The row of one examination: its name, its error (empty when it was analysed), the patient and
// the date of the header, the rate, the beats accepted and found, each summary value and its
// spread, the calibration used, why values are empty and why values are implausible.
std::string summaryCsvRow(const std::string& file, const std::optional<ExamRecord>& record,
                          double rateHz, const std::optional<BeatAnalysis>& analysis,
                          const std::string& error);

}  // namespace examview
