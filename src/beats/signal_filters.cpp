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
    // A held stretch of `least` samples has equal ends; only where they are is the stretch around
    // them looked at, so that the many short runs of a quantised signal cost nothing.
    for (std::size_t k = least - 1; k < n; ++k) {
        if (signal[k] != signal[k + 1 - least])
            continue;
        std::size_t from = k + 1 - least;
        while (from > 0 && signal[from - 1] == signal[from])
            --from;
        std::size_t end = from + 1;  // the first sample of another value
        while (end < n && signal[end] == signal[from])
            ++end;
        // Only a stretch that ends in a jump, a step larger than the signal takes after it: a
        // baseline that is flat to the count and then starts to move is a signal.
        if (end - from >= least && end + 1 < n &&
            std::fabs(signal[end] - signal[from]) > std::fabs(signal[end + 1] - signal[end])) {
            const float step = (signal[end] - signal[from]) / static_cast<float>(end - from);
            for (std::size_t i = from + 1; i < end; ++i)
                signal[i] = signal[from] + step * static_cast<float>(i - from);
        }
        k = std::max(k, end + least - 2);
    }
}

}  // namespace examview
