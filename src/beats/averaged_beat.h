#pragma once

#include <cstddef>
#include <vector>

#include "beats/beat_analysis.h"
#include "beats/beat_options.h"

namespace examview {

// The cycle a beat's windows assume when the record holds no RR at all.
constexpr double kDefaultCycleMs = 1000.0;

// Beats of one or more records of one rate aligned on R and summed, 150 ms before R to 85 % of
// `cycleMs` after it; finish() gives their average with the points found on it. A beat whose
// window leaves its record is left out.
class BeatAverager {
  public:
    BeatAverager(double cycleMs, double rateHz, const BeatOptions& options);

    // The beats of a record whose R lie at `rIndices` (0-based into the channels).
    void add(const std::vector<int>& rIndices, const Channel& ecg, const Channel& icg);
    AveragedBeat finish() const;

  private:
    double m_cycleMs;
    double m_rateHz;
    BeatOptions m_options;
    int m_before;
    std::size_t m_length = 0;  // 0: the window is longer than a record
    int m_beats = 0;
    std::vector<double> m_ecgSum;
    std::vector<double> m_icgSum;
};

// The accepted beats (0-based R indices into the channels) of one record averaged (BeatAverager).
AveragedBeat averageBeats(const std::vector<int>& rIndices, const Channel& ecg, const Channel& icg,
                          double cycleMs, double rateHz, const BeatOptions& options);

}  // namespace examview
