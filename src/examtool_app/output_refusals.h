#pragma once

#include <string>
#include <utility>
#include <vector>

#include "examtool_app/batch.h"
#include "examtool_app/corrections_option.h"
#include "options/calibration_options.h"
#include "output/output_checks.h"

namespace examview {

// A file of the run besides its inputs that no output may be, and what it is: {path, "the
// calibration sheet"}.
using RunSheet = std::pair<std::string, std::string>;

// The files of a command besides its inputs: the corrections file of --corrections, and the
// calibration sheet of a command that takes one.
std::vector<RunSheet> runSheets(const CorrectionsOption& corrections,
                                const CalibrationOptions* calibration = nullptr);

// From a command's callback, before anything is written: refuses as a usage error
// (CLI::ValidationError) an output that is an input of `batch`, the corrections file one has or
// would have beside it, one of `sheets`, or the same file as another output of its set. Each of
// `sets` is one file's outputs, or the run's.
void refuseOutputClashes(const BatchOptions& batch, const std::vector<RunSheet>& sheets,
                         const std::vector<std::vector<NamedOutput>>& sets);

// The output of each file of a command with one output per file (runWithOneOutput): -o, or in
// --output-dir after its input with `extension`; a file that has no name there has none.
std::vector<std::vector<NamedOutput>> oneOutputSets(const BatchOptions& batch,
                                                    const std::string& extension);

}  // namespace examview
