#pragma once

#include <algorithm>
#include <type_traits>
#include <vector>

namespace examview {

// The number of samples that `ms` milliseconds span at `rateHz`, at least 1.
int samplesFor(double ms, double rateHz);

// Every stretch of at least `minSamples` samples held at the value of its first that ends in a
// jump (to a sample of another value, by more than the signal moves on the sample after that)
// made the straight line from its first sample to that sample. A stretch that runs to the end
// is left as it is: nothing tells where it was going.
void bridgeHeldStretches(std::vector<float>& signal, int minSamples);

// The mean over a window of 2 * halfWidth + 1 samples centred on each sample; at the ends the
// window holds the samples that exist. Zero phase, so that no point found on the result moves; a
// running sum, so O(1) per sample whatever the width. `Samples` is a channel's samples or a
// vector of values; `Value` float or double.
template <typename Samples, typename Value>
void centredMovingAverage(const Samples& in, int halfWidth, std::vector<Value>& out) {
    const int n = static_cast<int>(in.size());
    out.resize(in.size());
    const int h = std::min(halfWidth, n);
    // The window [i - h, i + h], cut at the ends; `sum` holds the samples of [lo, hi], exactly
    // for integer samples.
    using Sample = std::decay_t<decltype(in[0])>;
    std::conditional_t<std::is_integral_v<Sample>, long long, double> sum = 0;
    int hi = -1;
    int lo = 0;
    const auto slide = [&](int i) {
        for (const int wantHi = std::min(n - 1, i + h); hi < wantHi;)
            sum += in[++hi];
        for (const int wantLo = std::max(0, i - h); lo < wantLo;)
            sum -= in[lo++];
    };
    const int interiorFrom = std::min(h + 1, n);
    const int interiorTo = std::max(interiorFrom, n - h);
    for (int i = 0; i < interiorFrom; ++i) {
        slide(i);
        out[i] = static_cast<Value>(static_cast<double>(sum) / (hi - lo + 1));
    }
    // Inside, the window moves by one sample each way: no bounds to check.
    const double scale = 1.0 / (2 * h + 1);
    for (int i = interiorFrom; i < interiorTo; ++i) {
        sum += in[i + h] - in[i - h - 1];
        out[i] = static_cast<Value>(static_cast<double>(sum) * scale);
    }
    if (interiorTo > interiorFrom) {
        hi = interiorTo - 1 + h;
        lo = interiorTo - 1 - h;
    }
    for (int i = interiorTo; i < n; ++i) {
        slide(i);
        out[i] = static_cast<Value>(static_cast<double>(sum) / (hi - lo + 1));
    }
}

// The mean over a window `widthSamples` wide centred on each sample, where the width need not be
// a whole odd number of samples: the samples the window covers wholly count fully, the two it
// covers in part count by the part covered. So a window set in ms spans the same time, and passes
// the same band, at every rate. At the ends the window holds the samples that exist.
template <typename Value>
void centredMeanOverWidth(const std::vector<Value>& in, double widthSamples,
                          std::vector<Value>& out) {
    const double half = std::max(0.5, widthSamples / 2.0);
    // Samples within `whole` of the centre lie wholly inside; the next on each side by `part`.
    const int whole = static_cast<int>(half - 0.5);
    const double part = half - 0.5 - whole;
    const int n = static_cast<int>(in.size());
    std::vector<double> inner;
    centredMovingAverage(in, whole, inner);
    out.resize(in.size());
    for (int i = 0; i < n; ++i) {
        const int lo = std::max(0, i - whole);
        const int hi = std::min(n - 1, i + whole);
        double sum = inner[i] * (hi - lo + 1);
        double weight = hi - lo + 1;
        if (lo == i - whole && lo > 0) {
            sum += part * in[lo - 1];
            weight += part;
        }
        if (hi == i + whole && hi < n - 1) {
            sum += part * in[hi + 1];
            weight += part;
        }
        out[i] = static_cast<Value>(sum / weight);
    }
}

// The slope per sample by the central difference over `step` samples on each side (one-sided at
// the ends): a wider step smooths, so that derivatives of noisy signals stay usable.
template <typename Value>
void centralDifference(const std::vector<Value>& in, int step, std::vector<Value>& out) {
    const int n = static_cast<int>(in.size());
    out.resize(in.size());
    if (n < 2) {
        std::fill(out.begin(), out.end(), Value(0));
        return;
    }
    const auto difference = [&](int i) {
        const int lo = std::max(0, i - step);
        const int hi = std::min(n - 1, i + step);
        return static_cast<Value>((in[hi] - in[lo]) / (hi - lo));
    };
    const int interiorFrom = std::min(step, n);
    const int interiorTo = std::max(interiorFrom, n - step);
    for (int i = 0; i < interiorFrom; ++i)
        out[i] = difference(i);
    const Value scale = Value(1) / static_cast<Value>(2 * step);
    for (int i = interiorFrom; i < interiorTo; ++i)
        out[i] = (in[i + step] - in[i - step]) * scale;
    for (int i = interiorTo; i < n; ++i)
        out[i] = difference(i);
}

// The extreme of `signal` in [lo, hi] on the side `sign` (+1 the maximum, -1 the minimum).
// `Signal` is a channel's samples or a vector of values; ties keep the earliest.
template <typename Signal>
int extremeAt(const Signal& signal, int lo, int hi, int sign) {
    int best = lo;
    double bestValue = sign * static_cast<double>(signal[static_cast<std::size_t>(lo)]);
    for (int k = lo + 1; k <= hi; ++k) {
        const double value = sign * static_cast<double>(signal[static_cast<std::size_t>(k)]);
        if (value > bestValue) {
            best = k;
            bestValue = value;
        }
    }
    return best;
}

}  // namespace examview
