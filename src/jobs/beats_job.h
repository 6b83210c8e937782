#pragma once

#include <memory>
#include <optional>

#include "corrections/corrected_beats.h"
#include "exam/exam_record.h"
#include "jobs/file_warnings.h"
#include "jobs/job_input.h"

namespace examview {

// What the beat analysis of one examination came to, filled as it goes: the record once read
// and checked, the beats once analysed, and the warnings of both.
struct BeatsOutcome {
    std::shared_ptr<const ExamRecord> record;
    std::optional<CorrectedBeats> beats;
    FileWarnings warnings;
};

// The beats of `input` as `options` ask, into `outcome`. Throws what the read, the examination
// check and the corrections throw (CorrectionsError), leaving in `outcome` what was done before.
void beatsJob(const JobInput& input, const FileOptions& options, BeatsOutcome& outcome);

}  // namespace examview
