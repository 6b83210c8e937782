#include "beats/signal_filters.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace examview {

int samplesFor(double ms, double rateHz) {
    const double samples = std::round(ms * rateHz / 1000.0);
    return samples < 1.0 ? 1 : static_cast<int>(std::min(samples, 1e9));
}

void bridgeHeldStretches(std::vector<float>& signal, int minSamples) {
    const std::size_t n = signal.size();
    const auto least = static_cast<std::size_t>(std::max(1, minSamples));
    // The stretch held since `from`; each sample is told without a branch on its value, so that
    // the many short runs of a quantised signal cost nothing, and only a long one is looked at.
    std::size_t from = 0;
    for (std::size_t k = 1; k + 1 < n; ++k) {
        const bool held = signal[k] == signal[k - 1];
        // Only a stretch that ends in a jump, a step larger than the signal takes after it: a
        // baseline that is flat to the count and then starts to move is a signal.
        if (!held & (k - from >= least) &&
            std::fabs(signal[k] - signal[from]) > std::fabs(signal[k + 1] - signal[k])) {
            const float step = (signal[k] - signal[from]) / static_cast<float>(k - from);
            for (std::size_t i = from + 1; i < k; ++i)
                signal[i] = signal[from] + step * static_cast<float>(i - from);
        }
        from = held ? from : k;
    }
}

}  // namespace examview
