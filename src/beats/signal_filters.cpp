#include "beats/signal_filters.h"

#include <cmath>
#include <cstddef>

namespace examview {

int samplesFor(double ms, double rateHz) {
    const double samples = std::round(ms * rateHz / 1000.0);
    return samples < 1.0 ? 1 : static_cast<int>(std::min(samples, 1e9));
}

void bridgeHeldStretches(std::vector<float>& signal, int minSamples) {
    const std::size_t n = signal.size();
    for (std::size_t i = 0; i < n;) {
        std::size_t next = i + 1;
        while (next < n && signal[next] == signal[i])
            ++next;
        // Only a stretch that ends in a jump, a step larger than the signal takes after it: a
        // baseline that is flat to the count and then starts to move is a signal.
        if (next + 1 < n && next - i >= static_cast<std::size_t>(minSamples) &&
            std::fabs(signal[next] - signal[i]) > std::fabs(signal[next + 1] - signal[next])) {
            const float from = signal[i];
            const float step = (signal[next] - from) / static_cast<float>(next - i);
            for (std::size_t k = i + 1; k < next; ++k)
                signal[k] = from + step * static_cast<float>(k - i);
        }
        i = next;
    }
}

}  // namespace examview
