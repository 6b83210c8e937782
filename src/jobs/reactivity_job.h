#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <functional>

#include "beats/beat_analysis.h"
#include "beats/beat_options.h"
#include "jobs/file_warnings.h"
#include "reactivity/reactivity_result.h"
#include "reactivity/reactivity_sheet.h"

namespace examview {

// What a reactivity takes besides its sheet: the condition every other is compared with, the
// rate of the rows that give none, the calibration that the rows' cells stand above, the B
// rule, the corrections followed (corrected_beats.h: "" those beside each file, "none") and how
// many files are analysed at once.
struct ReactivitySettings {
    std::string baseline;
    std::optional<double> rateHz;
    Calibration calibration;
    BeatOptions beat;
    std::string corrections;
    unsigned jobs = 1;
};

// A reactivity's result, and the warnings of each of its files (in the sheet's order).
struct ReactivityOutcome {
    ReactivityResult result;
    std::vector<FileWarnings> warnings;
};

// The warnings of the files as lines of their own, "FILE: warning: ...", `reasonText` saying an
// implausible mark as the program names the setting that would change it.
std::vector<std::string> warningLines(const ReactivityOutcome& outcome,
                                      const std::function<std::string(const Reason&)>& reasonText);

// Why a reactivity has no result, each reason a line of its own (a file that fails, a condition
// without an accepted beat, ...); what() is the first.
class ReactivityError : public std::runtime_error {
  public:
    explicit ReactivityError(std::vector<std::string> reasons)
        : std::runtime_error(reasons.front()), m_reasons(std::move(reasons)) {}
    const std::vector<std::string>& reasons() const { return m_reasons; }

  private:
    std::vector<std::string> m_reasons;
};

// The reactivity of the files of `sheet`: checks the sheet against `settings` (the baseline is a
// condition of every person; each row has a rate, one within each person's condition), analyses
// every file (`settings.jobs` at a time) with its row's calibration and rate, pools the accepted
// beats of each person's condition (refusing records that look averaged beside raw ones:
// reactivity/record_kind.h), averages them, and compares each condition with the baseline, per
// person and across persons. Throws ReactivityError for what keeps the whole from being right:
// nothing of it is a result then.
ReactivityOutcome runReactivity(const ReactivitySheet& sheet, const ReactivitySettings& settings);

}  // namespace examview
