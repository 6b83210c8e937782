#include "beats/signal_filters.h"

#include <algorithm>
#include <cmath>

namespace examview {

int samplesFor(double ms, double rateHz) {
    const double samples = std::round(ms * rateHz / 1000.0);
    return samples < 1.0 ? 1 : static_cast<int>(std::min(samples, 1e9));
}

void centralDifference(const std::vector<double>& in, int step, std::vector<double>& out) {
    const int n = static_cast<int>(in.size());
    out.assign(in.size(), 0.0);
    if (n < 2)
        return;
    const auto difference = [&](int i) {
        const int lo = std::max(0, i - step);
        const int hi = std::min(n - 1, i + step);
        return (in[hi] - in[lo]) / (hi - lo);
    };
    const int interiorFrom = std::min(step, n);
    const int interiorTo = std::max(interiorFrom, n - step);
    for (int i = 0; i < interiorFrom; ++i)
        out[i] = difference(i);
    const double scale = 1.0 / (2 * step);
    for (int i = interiorFrom; i < interiorTo; ++i)
        out[i] = (in[i + step] - in[i - step]) * scale;
    for (int i = interiorTo; i < n; ++i)
        out[i] = difference(i);
}

}  // namespace examview
