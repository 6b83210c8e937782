#pragma once

#include <optional>
#include <vector>

namespace examview {

// The impedance cardiogram dZ/dt, smoothed, with the derivatives the point rules look at.
struct IcgSignals {
    std::vector<double> level;  // dZ/dt, smoothed
    std::vector<double> slope;  // its first derivative, per sample
    std::vector<double> bend;   // its second derivative (d3Z/dt3), per sample
};

IcgSignals prepareIcg(const std::vector<double>& dzdt, double rateHz);

// The points of one beat as 0-based sample indices of the signals.
struct IcgPoints {
    std::optional<int> b;
    std::optional<int> bTangent;
    std::optional<int> c;
    std::optional<int> x;
};

// The points of the beat whose R is at `r`; `end` is the first sample that no longer belongs to
// the beat (the next R, or the end of the signal), `rrMs` the beat's cycle length.
IcgPoints findIcgPoints(const IcgSignals& icg, int r, int end, double rrMs, double rateHz);

}  // namespace examview
