#include "jobs/review_evaluation.h"

#include "corrections/corrected_beats.h"

namespace examview {

ReviewEvaluation::ReviewEvaluation(const ExamRecord& record, double rateHz,
                                   const Calibration& calibration, const BeatOptions& options,
                                   const ReviewCorrections& from)
    : m_rateHz(rateHz),
      m_calibration(calibration),
      m_options(options),
      m_used(options),
      m_found(findBeatPoints(record, rateHz, options)),
      m_correctionsFile(from.file),
      m_readWarnings(from.loaded.warnings) {}

CorrectedAnalysis ReviewEvaluation::evaluate(const ExamRecord& record,
                                             const Corrections& corrections,
                                             FileWarnings& warnings) {
    const BeatOptions used = withSavedRule(m_options, corrections.calibration);
    if (used.bRule != m_used.bRule) {
        m_found = findBeatPoints(record, m_rateHz, used);
    }
    m_used = used;
    CorrectedAnalysis corrected =
        evaluateCorrected(record, m_rateHz, m_found, corrections, m_calibration, m_used);
    std::vector<std::string> said = m_readWarnings;
    said.insert(said.end(), corrected.warnings.begin(), corrected.warnings.end());
    warnings.corrections = correctionsWarnings(m_correctionsFile, said);
    noteAnalysis(corrected.analysis, warnings);
    return corrected;
}

}  // namespace examview
