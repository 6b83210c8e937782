#pragma once

#include <algorithm>
#include <vector>

namespace examview {

// The number of samples that `ms` milliseconds span at `rateHz`, at least 1.
int samplesFor(double ms, double rateHz);

// The mean over a window of 2 * halfWidth + 1 samples centred on each sample; at the ends the
// window holds the samples that exist. Zero phase, so that no point found on the result moves; a
// running sum, so O(1) per sample whatever the width. `Samples` is a channel's samples or a
// vector of values.
template <typename Samples>
void centredMovingAverage(const Samples& in, int halfWidth, std::vector<double>& out) {
    const int n = static_cast<int>(in.size());
    out.resize(in.size());
    if (n == 0)
        return;
    const int h = std::min(halfWidth, n);
    double sum = 0.0;
    int hi = -1;
    const int interiorFrom = std::min(h, n);
    for (int i = 0; i < interiorFrom; ++i) {
        while (hi < std::min(n - 1, i + h))
            sum += in[++hi];
        out[i] = sum / (hi + 1);
    }
    const int interiorTo = std::max(interiorFrom, n - h);
    const double scale = 1.0 / (2 * h + 1);
    for (int i = interiorFrom; i < interiorTo; ++i) {
        while (hi < i + h)
            sum += in[++hi];
        if (i - h - 1 >= 0)
            sum -= in[i - h - 1];
        out[i] = sum * scale;
    }
    for (int i = interiorTo; i < n; ++i) {
        while (hi < n - 1)
            sum += in[++hi];
        if (i - h - 1 >= 0)
            sum -= in[i - h - 1];
        out[i] = sum / (n - std::max(0, i - h));
    }
}

// The slope per sample by the central difference over `step` samples on each side (one-sided at
// the ends): a wider step smooths, so that derivatives of noisy signals stay usable.
void centralDifference(const std::vector<double>& in, int step, std::vector<double>& out);

// The extreme of `signal` in [lo, hi] on the side `sign` (+1 the maximum, -1 the minimum).
// `Signal` is a channel's samples or a vector of values; ties keep the earliest.
template <typename Signal>
int extremeAt(const Signal& signal, int lo, int hi, int sign) {
    int best = lo;
    for (int k = lo + 1; k <= hi; ++k) {
        if (sign * signal[static_cast<std::size_t>(k)] >
            sign * signal[static_cast<std::size_t>(best)]) {
            best = k;
        }
    }
    return best;
}

}  // namespace examview
