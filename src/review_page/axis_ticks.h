#pragma once

#include <vector>

namespace examview {

// The ticks of an axis: a step of 1, 2 or 5 times a power of ten that gives at most `maxTicks`
// intervals over [from, to], and the multiples of it that lie within.
struct AxisTicks {
    double step = 1;
    std::vector<double> values;
    // Decimal places that show every value of the step exactly (0 for steps of 1 and more).
    int decimals = 0;
};

AxisTicks axisTicks(double from, double to, int maxTicks);

}  // namespace examview
