#pragma once

#include <string>
#include <vector>

#include "beats/beat_analysis.h"
#include "beats/beat_options.h"
#include "corrections/apply_corrections.h"
#include "corrections/corrections.h"
#include "exam/exam_record.h"
#include "jobs/file_warnings.h"
#include "jobs/review_corrections.h"

namespace examview {

// The beats of one examination under review, evaluated anew for every change of the user's
// corrections: the points as found are kept while the B rule stays, and found again when the
// corrections' saved rule changes the one the analysis uses.
class ReviewEvaluation {
  public:
    // `options`: the rule as given; a rule saved with the corrections stands where it chose none
    // (withSavedRule). `from`: the corrections the review started from, whose file's warnings
    // come first and whose name the corrections' warnings carry.
    ReviewEvaluation(const ExamRecord& record, double rateHz, const Calibration& calibration,
                     const BeatOptions& options, const ReviewCorrections& from);

    // The analysis of `record` (the one given when made) with `corrections` applied, its warnings
    // into `warnings` as examtool's beats give them for the same corrections on disk: the
    // corrections', the rate check's and the implausible marks (the examination's stay).
    CorrectedAnalysis evaluate(const ExamRecord& record, const Corrections& corrections,
                               FileWarnings& warnings);

    double rateHz() const { return m_rateHz; }
    const Calibration& givenCalibration() const { return m_calibration; }
    const BeatOptions& givenOptions() const { return m_options; }
    // The options of the last evaluation: the rule it used.
    const BeatOptions& used() const { return m_used; }

  private:
    double m_rateHz;
    Calibration m_calibration;
    BeatOptions m_options;
    BeatOptions m_used;  // m_found's
    std::vector<BeatPoints> m_found;
    std::string m_correctionsFile;
    std::vector<std::string> m_readWarnings;  // of reading the corrections file
};

}  // namespace examview
