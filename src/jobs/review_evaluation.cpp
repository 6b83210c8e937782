#include "jobs/review_evaluation.h"

namespace examview {

ReviewEvaluation::ReviewEvaluation(const ExamRecord& record, double rateHz,
                                   const Calibration& calibration, const BeatOptions& options)
    : m_rateHz(rateHz),
      m_calibration(calibration),
      m_options(options),
      m_used(options),
      m_found(findBeatPoints(record, rateHz, options)) {}

CorrectedAnalysis ReviewEvaluation::evaluate(const ExamRecord& record,
                                             const Corrections& corrections) {
    const BeatOptions used = withSavedRule(m_options, corrections.calibration);
    if (used.bRule != m_used.bRule) {
        m_found = findBeatPoints(record, m_rateHz, used);
    }
    m_used = used;
    return evaluateCorrected(record, m_rateHz, m_found, corrections, m_calibration, m_used);
}

}  // namespace examview
