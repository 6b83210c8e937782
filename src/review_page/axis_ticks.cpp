/*
 * Picks a round step for an axis and lists its multiples within the range. A span of 14 with at
 * most 10 intervals needs 1.4 or more, so the step is 2 and the ticks from 0 are 0, 2, up to 14.
 */
#include "review_page/axis_ticks.h"

#include <algorithm>
#include <cmath>

namespace examview {

AxisTicks axisTicks(double from, double to, int maxTicks) {
    AxisTicks ticks;
    const double span = to - from;
    // Negated so that a span that is not a number also ends here, without ticks.
    if (!(span > 0) || !std::isfinite(span) || maxTicks < 1) {
        return ticks;
    }
    const double rough = span / maxTicks;
    double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= rough * (1 - 1e-9)) {
            ticks.step = factor * power;
            break;
        }
    }
    // A step of 0.05 has a logarithm of about -1.3, rounded down to -2, so 2 decimals. The small
    // addend absorbs rounding errors at exact powers of ten.
    ticks.decimals = std::max(0, static_cast<int>(-std::floor(std::log10(ticks.step) + 1e-9)));
    const double first = std::ceil(from / ticks.step - 1e-9);
    for (double k = first; k * ticks.step <= to + span * 1e-9; ++k) {
        // Built from the integer k, so that 0.1 steps give 0.3 and not 0.30000000000000004.
        ticks.values.push_back(k * ticks.step);
    }
    return ticks;
}

}  // namespace examview
