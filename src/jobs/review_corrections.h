#pragma once

#include <string>

#include "corrections/corrections_file.h"
#include "jobs/job_input.h"

namespace examview {

// The corrections a review of one examination starts from: those beside it, where the beats of
// examtool find them.
struct ReviewCorrections {
    std::string file;          // where they lie, and where a save writes them
    LoadedCorrections loaded;  // as read; no stamp when there is no file or it cannot be used
    std::string refusal;       // why the file cannot be used, "" when it can
};

// The corrections beside `input`'s file, read. A file that cannot be used is a refusal, and the
// review goes on without it; corrections begun afresh are made at the rate and for the B rule of
// `options`.
ReviewCorrections reviewCorrections(const JobInput& input, const FileOptions& options);

}  // namespace examview
