#pragma once

#include <vector>

namespace examview {

// A Butterworth low-pass of order 4 (two second-order sections, the bilinear transform with the
// cut-off pre-warped, so that the cut-off holds at every rate), run forwards and then backwards:
// zero phase, so that no point found on the result moves, with the magnitude response squared
// (-6 dB at `cutoffHz`, about -63 dB at 2.5 times it). Each end is padded with its odd
// reflection, and each pass starts from the steady state of its first value, so that the ends
// neither ring nor droop. Where the cut-off is not below 0.45 of the rate the signal is returned
// as it is: the filter would pass all the recording holds.
std::vector<float> lowPassZeroPhase(const std::vector<float>& in, double cutoffHz, double rateHz);

}  // namespace examview
