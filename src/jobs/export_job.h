#pragma once

#include <functional>
#include <string>
#include <vector>

#include "export/export_annotations.h"
#include "export/export_files.h"
#include "jobs/file_warnings.h"
#include "jobs/job_input.h"

namespace examview {

// What an export takes besides the examination and where it goes.
struct ExportRequest {
    ExportSettings settings;     // the rate, the channels and the B rule
    bool windowMarkers = false;  // the window's R, M and Z, as "window R", "window M", "window Z"
    std::string corrections;     // as FileOptions::corrections
};

// What became of an export: the files written, the writers' warnings and the formats left out
// (ExportWritten), and the examination's warnings.
struct ExportOutcome {
    ExportWritten written;
    FileWarnings warnings;

    // The examination's warnings (FileWarnings::texts), then the writers'.
    std::vector<std::string> warningTexts(
        const std::function<std::string(const Reason&)>& reasonText) const;
    // The formats left out, in one message: "" when every asked format was written.
    std::string refusal() const;
};

// Writes `input` as `request` asks into `files` (staged by its maker, put in place here), into
// `outcome`. The window's markers of a record whose analysis fails part way are a refusal, after
// the formats are written without them. Throws what the read, the examination check, the
// corrections and the writing throw.
void exportJob(const JobInput& input, const ExportRequest& request, ExportFiles& files,
               ExportOutcome& outcome);

}  // namespace examview
