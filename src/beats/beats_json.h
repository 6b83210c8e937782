#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "beats/beat_analysis.h"

namespace examview {

// The values of the summary by their names in the JSON and the CSV, in the order they are written.
std::vector<std::pair<const char*, const SummaryValue*>> summaryValues(const BeatSummary& summary);

// The JSON line of `examtool beats` for one file, newline included: the analysis (its beats
// with the keys of beatColumns()), or the error with empty results; and the corrections file it
// followed (none when empty) with the warnings of it.
std::string beatsJsonLine(const std::string& file, double rateHz,
                          const std::optional<BeatAnalysis>& analysis,
                          const std::optional<std::string>& error,
                          const std::string& correctionsFile = {},
                          const std::vector<std::string>& correctionWarnings = {});

}  // namespace examview
