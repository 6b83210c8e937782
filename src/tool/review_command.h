#pragma once

#include <string>

#include "beats/beat_analysis.h"

namespace examview {

// The review of an examination's beats at `rateHz`, its haemodynamics by `calibration`: an A4
// landscape PDF when `output` ends in .pdf, a PNG of the same page when it ends in .png (any
// case). Returns the exit status: 0, or 1 when the file could not be read or the output not
// written (reported on stderr).
int reviewCommand(const std::string& file, double rateHz, const Calibration& calibration,
                  const std::string& output);

// Whether `output` names a file the review can write: .pdf or .png, in any case.
bool isReviewOutputName(const std::string& output);

}  // namespace examview
