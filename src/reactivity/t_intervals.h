#pragma once

#include <optional>
#include <vector>

namespace examview {

// A 95 % confidence interval of a mean or of a difference of means, with the degrees of freedom
// of its t quantile (none when the values do not spread: the interval is then the point).
struct TInterval {
    double low = 0.0;
    double high = 0.0;
    std::optional<double> degreesOfFreedom;
};

// The two-sided level of every interval of the reactivity.
constexpr double kIntervalLevel = 0.95;

// Welch's t interval of mean(a) - mean(b), the variances not taken equal (Welch 1947,
// Biometrika 34:28): the standard error sqrt(sa²/na + sb²/nb), the Welch-Satterthwaite degrees
// of freedom. Empty with fewer than two values in either.
std::optional<TInterval> welchInterval(const std::vector<double>& a, const std::vector<double>& b);

// The one-sample t interval of the mean of `values`, n - 1 degrees of freedom. Empty with fewer
// than two values.
std::optional<TInterval> meanInterval(const std::vector<double>& values);

// The arithmetic mean; empty for no value.
std::optional<double> mean(const std::vector<double>& values);

}  // namespace examview
