#pragma once

#include <optional>
#include <string>
#include <vector>

#include "beats/beat_analysis.h"

namespace examview {

// The middle value, or the mean of the two middle values of an even count; empty for none.
std::optional<double> median(std::vector<double> values);

// The sample standard deviation (n - 1 in the denominator); empty for fewer than two values.
std::optional<double> standardDeviation(const std::vector<double>& values);

// The summary of the beats of `analysis` (their values computed): medians and spreads over the
// accepted beats, of their intervals and of their haemodynamic values, and what the header and
// the calibration give.
BeatSummary summarizeBeats(const std::vector<Beat>& beats, const ExamRecord& record,
                           const Calibration& calibration);

// The implausible marks of the summary and of the beats, each once, the summary's first.
std::vector<Reason> implausibleMarks(const BeatAnalysis& analysis);

}  // namespace examview
