#include "reactivity/student_t.h"

#include <cmath>
#include <limits>

namespace examview {

namespace {

// The continued fraction of the incomplete beta function, by the modified Lentz method
// (Lentz 1976, Applied Optics 15:668; Thompson and Barnett 1986, J. Comput. Phys. 64:490).
double betaFraction(double a, double b, double x) {
    constexpr double kTiny = 1e-300;
    constexpr double kEpsilon = 1e-15;
    double c = 1.0;
    double d = 1.0 - (a + b) * x / (a + 1.0);
    d = 1.0 / (std::fabs(d) < kTiny ? kTiny : d);
    double fraction = d;
    const auto step = [&](double term) {
        d = 1.0 + term * d;
        d = 1.0 / (std::fabs(d) < kTiny ? kTiny : d);
        c = 1.0 + term / c;
        c = std::fabs(c) < kTiny ? kTiny : c;
        fraction *= d * c;
        return d * c;
    };
    for (int m = 1; m <= 1000; ++m) {
        // The even and the odd term of the fraction.
        step(m * (b - m) * x / ((a + 2.0 * m - 1.0) * (a + 2.0 * m)));
        const double change =
            step(-(a + m) * (a + b + m) * x / ((a + 2.0 * m) * (a + 2.0 * m + 1.0)));
        if (std::fabs(change - 1.0) < kEpsilon)
            break;
    }
    return fraction;
}

// I_x(a, b), the regularised incomplete beta function, 0 <= x <= 1.
double incompleteBeta(double a, double b, double x) {
    if (x <= 0.0)
        return 0.0;
    if (x >= 1.0)
        return 1.0;
    const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) +
                                  a * std::log(x) + b * std::log1p(-x));
    // The fraction converges fast on the side of the mean; the other side by symmetry.
    if (x < (a + 1.0) / (a + b + 2.0))
        return front * betaFraction(a, b, x) / a;
    return 1.0 - front * betaFraction(b, a, 1.0 - x) / b;
}

// P(T <= t) for t >= 0.
double upperHalfCdf(double t, double degreesOfFreedom) {
    const double x = degreesOfFreedom / (degreesOfFreedom + t * t);
    return 1.0 - 0.5 * incompleteBeta(degreesOfFreedom / 2.0, 0.5, x);
}

}  // namespace

double studentTQuantile(double p, double degreesOfFreedom) {
    if (!(p > 0.0 && p < 1.0) || !(degreesOfFreedom > 0.0))
        return std::numeric_limits<double>::quiet_NaN();
    if (p < 0.5)
        return -studentTQuantile(1.0 - p, degreesOfFreedom);
    double high = 1.0;
    while (upperHalfCdf(high, degreesOfFreedom) < p && high < 1e300)
        high *= 2.0;
    double low = 0.0;
    // Bisection: the distribution function is monotone, and 200 halvings reach the double's
    // resolution from any bracket.
    for (int i = 0; i < 200 && high - low > 1e-12 * high; ++i) {
        const double middle = 0.5 * (low + high);
        (upperHalfCdf(middle, degreesOfFreedom) < p ? low : high) = middle;
    }
    return 0.5 * (low + high);
}

}  // namespace examview
