#pragma once

#include <vector>

namespace examview {

// The number of samples that `ms` milliseconds span at `rateHz`, at least 1.
int samplesFor(double ms, double rateHz);

// The mean over a window of 2 * halfWidth + 1 samples centred on each sample; at the ends the
// window holds the samples that exist. Zero phase, so that no point found on the result moves.
void centredMovingAverage(const std::vector<double>& in, int halfWidth, std::vector<double>& out);

// The slope per sample by the central difference over `step` samples on each side (one-sided at
// the ends): a wider step smooths, so that derivatives of noisy signals stay usable.
void centralDifference(const std::vector<double>& in, int step, std::vector<double>& out);

}  // namespace examview
