// The anti-aliasing of a record resampled to a lower rate, for the benches.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace examview {

// One second-order low-pass section, a0 normalised to 1, in transposed direct form II.
struct LowPassSection {
    double b0, b1, b2, a1, a2;
};

// The sections of the order-4 Butterworth low-pass: its two pole pairs, at Q = 1 / (2 cos(pi/8))
// and 1 / (2 cos(3 pi/8)), each by the bilinear transform with the cut-off pre-warped.
inline std::array<LowPassSection, 2> butterworthSections(double cutoffHz, double rateHz) {
    const double pi = 3.14159265358979323846;
    const double w0 = 2.0 * pi * cutoffHz / rateHz;
    const double cosW = std::cos(w0);
    const double qs[2] = {1.0 / (2.0 * std::cos(pi / 8.0)), 1.0 / (2.0 * std::cos(3.0 * pi / 8.0))};
    std::array<LowPassSection, 2> sections{};
    for (std::size_t k = 0; k < 2; ++k) {
        const double alpha = std::sin(w0) / (2.0 * qs[k]);
        const double a0 = 1.0 + alpha;
        sections[k] = {(1.0 - cosW) / 2.0 / a0, (1.0 - cosW) / a0, (1.0 - cosW) / 2.0 / a0,
                       -2.0 * cosW / a0, (1.0 - alpha) / a0};
    }
    return sections;
}

// Filters `x` in place through the sections, each from the steady state of the first value.
inline void runSections(std::vector<double>& x, const std::array<LowPassSection, 2>& sections) {
    for (const LowPassSection& s : sections) {
        double z1 = (1.0 - s.b0) * x.front();
        double z2 = (s.b2 - s.a2) * x.front();
        for (double& v : x) {
            const double y = s.b0 * v + z1;
            z1 = s.b1 * v - s.a1 * y + z2;
            z2 = s.b2 * v - s.a2 * y;
            v = y;
        }
    }
}

// The order-4 Butterworth low-pass run forwards and then backwards: zero phase, -6 dB at
// `cutoffHz`. Each end is padded with its odd reflection over about ten time constants, so that
// the ends neither ring nor droop. Where the cut-off is not below 0.45 of the rate the signal is
// returned as it is.
inline std::vector<float> lowPassZeroPhase(const std::vector<float>& in, double cutoffHz,
                                           double rateHz) {
    const int n = static_cast<int>(in.size());
    if (n < 2 || !(cutoffHz < 0.45 * rateHz))
        return in;
    const double padSamples = std::ceil(10.0 * rateHz / (2.0 * 3.14159265358979323846 * cutoffHz));
    const int pad = static_cast<int>(std::min<double>(n - 1, padSamples));
    std::vector<double> x(static_cast<std::size_t>(n + 2 * pad));
    for (int i = 0; i < pad; ++i) {
        x[static_cast<std::size_t>(i)] = 2.0 * in.front() - in[static_cast<std::size_t>(pad - i)];
        x[static_cast<std::size_t>(pad + n + i)] =
            2.0 * in.back() - in[static_cast<std::size_t>(n - 2 - i)];
    }
    std::copy(in.begin(), in.end(), x.begin() + pad);
    const std::array<LowPassSection, 2> sections = butterworthSections(cutoffHz, rateHz);
    runSections(x, sections);
    std::reverse(x.begin(), x.end());
    runSections(x, sections);
    std::reverse(x.begin(), x.end());
    return std::vector<float>(x.begin() + pad, x.begin() + pad + n);
}

}  // namespace examview
