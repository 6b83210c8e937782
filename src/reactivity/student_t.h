#pragma once

namespace examview {

// The quantile of Student's t distribution with `degreesOfFreedom` (any real number above 0, as
// Welch's approximation gives) at probability `p` (0 < p < 1): the t that a share p of the
// distribution lies below. Computed from the regularised incomplete beta function, to about
// 1e-10.
double studentTQuantile(double p, double degreesOfFreedom);

}  // namespace examview
