#include "beats/beat_analysis.h"

#include <stdexcept>

namespace examview {

bool isValidRateHz(double rateHz) {
    return rateHz >= kMinRateHz && rateHz <= kMaxRateHz;
}

BeatAnalysis analyzeBeats(const ExamRecord& record, double rateHz, const Calibration& calibration) {
    (void)record;
    (void)calibration;
    if (!isValidRateHz(rateHz))
        throw std::invalid_argument("rate out of range");
    BeatAnalysis analysis;
    analysis.rateHz = rateHz;
    return analysis;
}

}  // namespace examview
