#pragma once

#include <string>

#include "analysis/exam_analysis.h"

namespace examview {

// Where the markers of a CSV export go: beside it, "-markers" before the extension.
std::string markersCsvPath(const std::string& samplesPath);

// Writes one row per sample (sample number, time in seconds at `rateHz`, three channels) to
// `path`, and the R, M and Z markers (kind, sample, time) to markersCsvPath(path). Throws
// ExportError when a file cannot be written in full.
void exportCsv(const ExamAnalysis& analysis, double rateHz, const std::string& path);

}  // namespace examview
