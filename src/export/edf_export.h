#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/exam_analysis.h"

namespace examview {

// Writes the three channels as raw samples at `rateHz` to an EDF+ file, with the R, M and Z
// markers of `analysis` as annotations and the patient name and registration number in the
// patient fields. Throws ExportError when the rate fits no data record of whole samples or the
// file cannot be written.
void exportEdf(const ExamAnalysis& analysis, double rateHz, const std::string& path);

// The data record for 7000 samples at `rateHz` holding markers at `markerSamples`: the fewest
// samples per record (a divisor of 7000) that last a second or more, with a duration of a whole
// number of 10 microseconds up to 60 s; shorter records, down to 1 ms, where the markers crowd
// more than 64 annotation signals can hold. 0 samples when none fits.
struct EdfRecordLayout {
    int samplesPerRecord = 0;
    int durationTenMicroseconds = 0;
    int annotationSignals = 0;  // as many as the busiest record has markers
};
EdfRecordLayout edfRecordLayout(double rateHz, const std::vector<std::int32_t>& markerSamples);

}  // namespace examview
