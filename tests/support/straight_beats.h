#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace examview::testing {

// A dZ/dt of 1200 samples at 1000 Hz through (ms after the R at sample `r`, value) knots,
// straight between them and 0 elsewhere: corners where a rule's point must land.
inline std::vector<double> straightThrough(int r,
                                           const std::vector<std::pair<double, double>>& knots) {
    std::vector<double> dzdt(1200, 0.0);
    for (std::size_t k = 1; k < knots.size(); ++k) {
        const auto [fromMs, from] = knots[k - 1];
        const auto [toMs, to] = knots[k];
        for (int i = r + static_cast<int>(fromMs); i <= r + static_cast<int>(toMs); ++i)
            dzdt[static_cast<std::size_t>(i)] =
                from + (to - from) * (i - r - fromMs) / (toMs - fromMs);
    }
    return dzdt;
}

}  // namespace examview::testing
