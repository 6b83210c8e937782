#include "jobs/beats_job.h"

namespace examview {

void beatsJob(const JobInput& input, const FileOptions& options, BeatsOutcome& outcome) {
    outcome.record = checkedRecord(input, outcome.warnings);
    outcome.beats = correctedBeats(*outcome.record, input, options, outcome.warnings);
}

}  // namespace examview
