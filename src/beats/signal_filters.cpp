#include "beats/signal_filters.h"

#include <algorithm>
#include <cmath>

namespace examview {

int samplesFor(double ms, double rateHz) {
    const double samples = std::round(ms * rateHz / 1000.0);
    return samples < 1.0 ? 1 : static_cast<int>(std::min(samples, 1e9));
}

void centredMovingAverage(const std::vector<double>& in, int halfWidth, std::vector<double>& out) {
    const int n = static_cast<int>(in.size());
    out.resize(in.size());
    if (n == 0)
        return;
    const int h = std::min(halfWidth, n);
    // A running sum over the window as it slides: O(1) per sample whatever the width.
    double sum = 0.0;
    int lo = 0;
    int hi = -1;
    for (int i = 0; i < n; ++i) {
        const int wantHi = std::min(n - 1, i + h);
        const int wantLo = std::max(0, i - h);
        while (hi < wantHi)
            sum += in[static_cast<std::size_t>(++hi)];
        while (lo < wantLo)
            sum -= in[static_cast<std::size_t>(lo++)];
        out[static_cast<std::size_t>(i)] = sum / (hi - lo + 1);
    }
}

void centralDifference(const std::vector<double>& in, int step, std::vector<double>& out) {
    const int n = static_cast<int>(in.size());
    out.assign(in.size(), 0.0);
    if (n < 2)
        return;
    for (int i = 0; i < n; ++i) {
        const int lo = std::max(0, i - step);
        const int hi = std::min(n - 1, i + step);
        out[static_cast<std::size_t>(i)] =
            (in[static_cast<std::size_t>(hi)] - in[static_cast<std::size_t>(lo)]) / (hi - lo);
    }
}

}  // namespace examview
