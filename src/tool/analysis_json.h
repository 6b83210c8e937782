#pragma once

#include <nlohmann/json.hpp>

#include "analysis/exam_analysis.h"

namespace examview {

// One examination as a JSON object: file, error, header, the stacking values, thresholds, the R
// and M peaks, the M-peak table and the Z points.
nlohmann::ordered_json analysisJson(const ExamAnalysis& analysis);

}  // namespace examview
