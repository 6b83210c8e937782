#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "beats/beat_reasons.h"
#include "beats/rate_check.h"
#include "corrections/corrected_beats.h"
#include "exam/exam_record.h"
#include "jobs/job_input.h"

namespace examview {

// How a program words the warnings: `message` a warning of the core (the examination check's,
// the corrections file's), English as examtool prints it, in the program's language; `rate` the
// rate check's; `implausible` the implausible marks, in one warning.
struct WarningWords {
    std::function<std::string(const std::string& message)> message;
    std::function<std::string(const RateWarning& warning)> rate;
    std::function<std::string(const std::vector<Reason>& marks)> implausible;
};

// Every warning of one examination, whichever program tells them, gathered as the job goes: a
// job that fails half way leaves those it had.
struct FileWarnings {
    std::vector<std::string> examination;  // the examination check's, none when it passed
    std::vector<std::string> corrections;  // the corrections file's: "NAME.beats.json: ..."
    std::optional<RateWarning> rate;       // the rate check's
    std::vector<Reason> implausible;       // the results marked for the calibration to be checked

    // The warnings in `words`, in the order above.
    std::vector<std::string> texts(const WarningWords& words) const;
    // The warnings in English, as examtool and the Python module say them; `reasonText` says an
    // implausible mark as the program names the setting that would change it.
    std::vector<std::string> texts(
        const std::function<std::string(const Reason&)>& reasonText) const;
};

// The record of `input` (read from its file when it has none) once the examination check has
// passed, with the check's warning in `warnings`. Throws what the read throws, and ExamInputError
// for an input that is no examination.
std::shared_ptr<const ExamRecord> checkedRecord(const JobInput& input, FileWarnings& warnings);

// The warnings of `analysis` into `warnings`: its rate check's and its implausible marks.
void noteAnalysis(const BeatAnalysis& analysis, FileWarnings& warnings);

// The beats of `record`, read from `input`, as `options` ask, with their warnings in `warnings`
// (analyzeCorrected).
CorrectedBeats correctedBeats(const ExamRecord& record, const JobInput& input,
                              const FileOptions& options, FileWarnings& warnings);

}  // namespace examview
