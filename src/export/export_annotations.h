#pragma once

#include <vector>

#include "analysis/exam_analysis.h"
#include "export/export_content.h"

namespace examview {

// What an export is asked to hold besides the samples.
struct ExportSettings {
    double rateHz = 0;
    std::array<ExportChannel, 3> channels = defaultExportChannels();
    bool windowMarkers = false;  // the window's R, M and Z, as "window R", "window M", "window Z"
};

// The window's markers of `analysis` (samples 1 to 1001 only, what the picture shows).
std::vector<ExportAnnotation> windowMarkerAnnotations(const ExamAnalysis& analysis);

// The content of an export of `analysis`: its samples, patient, start (from the record date
// text), the channels and the annotations asked for, in order of time.
ExportContent exportContentOf(const ExamAnalysis& analysis, const ExportSettings& settings);

}  // namespace examview
