/*
 * Computes t intervals from plain lists of values. Both interval functions reduce their lists to a
 * centre, a standard error and degrees of freedom, and around() turns these into bounds.
 */
#include "reactivity/t_intervals.h"

#include <cmath>

#include "beats/beat_summary.h"
#include "reactivity/student_t.h"

namespace examview {

namespace {

double halfWidth(double standardError, double degreesOfFreedom) {
    // The level is two-sided, so 0.95 leaves 0.025 in each tail and the quantile is taken at
    // 0.975.
    return studentTQuantile(0.5 + kIntervalLevel / 2.0, degreesOfFreedom) * standardError;
}

TInterval around(double centre, double standardError, double degreesOfFreedom) {
    // Without spread, Welch's degrees of freedom are 0/0; returning here keeps that NaN out of the
    // bounds. The negated test catches a NaN error too.
    if (!(standardError > 0.0))
        return TInterval{centre, centre, std::nullopt};
    const double half = halfWidth(standardError, degreesOfFreedom);
    return TInterval{centre - half, centre + half, degreesOfFreedom};
}

}  // namespace

std::optional<double> mean(const std::vector<double>& values) {
    if (values.empty())
        return std::nullopt;
    double sum = 0.0;
    for (const double value : values)
        sum += value;
    return sum / static_cast<double>(values.size());
}

std::optional<TInterval> welchInterval(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() < 2 || b.size() < 2)
        return std::nullopt;
    const double na = static_cast<double>(a.size());
    const double nb = static_cast<double>(b.size());
    const double va = std::pow(*standardDeviation(a), 2) / na;
    const double vb = std::pow(*standardDeviation(b), 2) / nb;
    // Two lists of 4 values with SD 1 give va = vb = 0.25 and 0.25 / (2 * 0.0625 / 3) = 6 degrees
    // of freedom.
    const double degrees = (va + vb) * (va + vb) / (va * va / (na - 1.0) + vb * vb / (nb - 1.0));
    return around(*mean(a) - *mean(b), std::sqrt(va + vb), degrees);
}

std::optional<TInterval> meanInterval(const std::vector<double>& values) {
    if (values.size() < 2)
        return std::nullopt;
    const double n = static_cast<double>(values.size());
    return around(*mean(values), *standardDeviation(values) / std::sqrt(n), n - 1.0);
}

}  // namespace examview
