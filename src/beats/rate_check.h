#pragma once

#include <optional>
#include <string>
#include <vector>

#include "exam/exam_record.h"
#include "exam/header_ranges.h"

namespace examview {

// The record does not hold its rate, and a rate off by a factor gives beats all the same, with
// every interval off by that factor. The QRS complexes and the RR intervals show it: they last
// what hearts give only at the rate the record was taken at.
//
// A QRS lasts about 60 to 120 ms in adults (from 120 ms on it is a bundle branch block: Surawicz
// et al., "AHA/ACCF/HRS recommendations for the standardization and interpretation of the
// electrocardiogram, part III", Circulation 119 (2009) e235-e240); an RR interval lasts 0.3 to
// 2 s (a heart rate of 30 to 200 /min).
constexpr ValueRange kQrsWidthMs{"QRS width", 60.0, 120.0};
constexpr ValueRange kRrMs{"RR", 300.0, 2000.0};

// Why the beats of a record may come from a wrong rate, said once for the record.
struct RateWarning {
    double rateHz = 0.0;  // the rate the beats were looked for at
    // The rate at which the QRS width (and the RR) lie in their ranges, when they lie outside at
    // `rateHz`; empty when the warning is that no beat is accepted, or only one found.
    std::optional<double> likelyRateHz;
    int beats = 0;
    int accepted = 0;
    std::optional<double> qrsWidthMs;  // the median QRS width at `rateHz`
    std::optional<double> rrMs;        // the median RR at `rateHz`
};

// The median QRS width (ms at `rateHz`) of the beats of `ecg` whose R peaks (0-based) are
// `rPeaks`; empty for fewer than two beats. Each complex is measured where its slope is steep,
// which is rate-free in samples: from the first to the last point around R, within an eighth of
// the median RR, where the slope reaches 30 % of the complex's steepest. That stretch is about
// half the QRS (the QRS of samples/, 75 ms wide, is 36 ms steep), so the width is twice it.
std::optional<double> medianQrsWidthMs(const Channel& ecg, const std::vector<int>& rPeaks,
                                       double rateHz);

// The rate the beats look recorded at, when a median QRS width of `qrsWidthMs` and a median RR
// of `rrMs` at `rateHz` do not both lie in their ranges: of 2, 1/2, 4 and 1/4 times `rateHz`,
// those that bring the width into its range; of them, one that brings the RR into its range too
// before one that does not, and then the one at which both lie nearest the middles of their
// ranges. Empty when none brings the width into its range.
std::optional<double> likelyRateHz(double qrsWidthMs, double rrMs, double rateHz);

// The warning of a record whose beats (R peaks 0-based, `accepted` of them accepted) were looked
// for at `rateHz`: the rate they look recorded at; or, when no beat is accepted or only one is
// found, and the QRS width and the RR do not show `rateHz` right, that so few beats count. Empty
// otherwise: a record whose beats are all rejected at the rate its complexes show is not told to
// check the rate.
std::optional<RateWarning> checkRate(const Channel& ecg, const std::vector<int>& rPeaks,
                                     int accepted, double rateHz);

// The warning in words for the command line and the JSON: "the beats look recorded at about
// 500 Hz, not 1000 Hz (QRS 44 ms, RR 382 ms at 1000 Hz)".
std::string rateWarningText(const RateWarning& warning);

}  // namespace examview
