#pragma once

#include <string>

#include "jobs/file_warnings.h"

namespace examview {

// A message of the core (an examination that cannot be read or may not be one, a corrections
// file's error or warning, a file that cannot be written), which is English as examtool prints
// it, in Russian for the window: the known messages in Russian words, their names and numbers
// kept; any other after a Russian lead-in.
std::string russianMessage(const std::string& message);

// The warnings of an examination (FileWarnings) as the window tells them: the core's in
// russianMessage's words, the rate check's as the review's summary notes it, the implausible
// marks with the review's reasons.
WarningWords russianWarningWords();

}  // namespace examview
