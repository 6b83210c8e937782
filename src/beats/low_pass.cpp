#include "beats/low_pass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace examview {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHighestCutoffOfRate = 0.45;
// The pole pairs of the order-4 Butterworth, Q = 1 / (2 cos(pi/8)) and 1 / (2 cos(3 pi/8))
// (Butterworth, "On the theory of filter amplifiers", Wireless Engineer 7 (1930) 536-541: the
// poles spread evenly over the half circle).
const double kQs[2] = {1.0 / (2.0 * std::cos(kPi / 8.0)), 1.0 / (2.0 * std::cos(3.0 * kPi / 8.0))};
// The pads and each block's run-in span this many decay times of the slower pole pair
// (2 Q / w0 samples), after which what a start sets off has fallen by e^-30, far below a
// sample's rounding.
constexpr double kDecays = 30.0;
// The pads continue the signal (its odd reflection), so that what is left of their start
// transient after 10 decay times (e^-10 of a small step) is far below a sample's rounding.
constexpr double kPadDecays = 10.0;

// One second-order low-pass section, a0 normalised to 1: the bilinear transform of an analogue
// pole pair with its cut-off pre-warped.
struct Section {
    double b0, b1, b2, a1, a2;
};

std::array<Section, 2> sectionsFor(double cutoffHz, double rateHz) {
    const double w0 = 2.0 * kPi * cutoffHz / rateHz;
    const double cosW = std::cos(w0);
    std::array<Section, 2> sections{};
    for (std::size_t k = 0; k < 2; ++k) {
        const double alpha = std::sin(w0) / (2.0 * kQs[k]);
        const double a0 = 1.0 + alpha;
        sections[k] = {(1.0 - cosW) / 2.0 / a0, (1.0 - cosW) / a0, (1.0 - cosW) / 2.0 / a0,
                       -2.0 * cosW / a0, (1.0 - alpha) / a0};
    }
    return sections;
}

// Two values worked on side by side: each filter step waits on the one before it, two
// independent runs keep the processor busy in the meantime.
struct Lanes {
    double first;
    double second;
};
Lanes operator+(Lanes a, Lanes b) {
    return {a.first + b.first, a.second + b.second};
}
Lanes operator-(Lanes a, Lanes b) {
    return {a.first - b.first, a.second - b.second};
}
Lanes operator*(double k, Lanes a) {
    return {k * a.first, k * a.second};
}

// `x` through both sections (transposed direct form II) from its first value's steady state (the
// gain at 0 Hz is 1), in place, forwards or, with `backwards`, from its last value to its first.
// Each output waits on the one before it, so two lanes run side by side: lane 0 the first half,
// lane 1 the rest, from the steady state `runIn` samples before the rest starts. Where the signal
// is too short for that, lane 0 runs it all. Lane 1 writes only past lane 0's half, and reads
// each sample before lane 0 comes to it, so neither reads an output for an input.
void run(std::vector<double>& x, const std::array<Section, 2>& sections, std::size_t runIn,
         bool backwards) {
    const std::size_t n = x.size();
    const auto at = [&](std::size_t i) -> double& { return x[backwards ? n - 1 - i : i]; };
    const bool split = n / 2 > runIn;
    const std::size_t half = split ? n / 2 : n;
    const std::size_t from = split ? half - runIn : 0;  // lane 1's first sample
    const Section& s = sections[0];
    const Section& t = sections[1];
    const Lanes start = {at(0), at(from)};
    Lanes z1 = (1.0 - s.b0) * start;
    Lanes z2 = (s.b2 - s.a2) * start;
    Lanes w1 = (1.0 - t.b0) * start;
    Lanes w2 = (t.b2 - t.a2) * start;
    const auto step = [&](Lanes v) {
        const Lanes a = s.b0 * v + z1;
        z1 = s.b1 * v - s.a1 * a + z2;
        z2 = s.b2 * v - s.a2 * a;
        const Lanes u = t.b0 * a + w1;
        w1 = t.b1 * a - t.a1 * u + w2;
        w2 = t.b2 * a - t.a2 * u;
        return u;
    };
    for (std::size_t i = 0; i < half; ++i) {
        const Lanes u = step(Lanes{at(i), at(from + i)});
        at(i) = u.first;
        if (split && i >= runIn)
            at(from + i) = u.second;
    }
    // Lane 1's last samples, beyond lane 0's end.
    for (std::size_t i = from + half; split && i < n; ++i)
        at(i) = step(Lanes{0.0, at(i)}).second;
}

}  // namespace

std::vector<float> lowPassZeroPhase(const std::vector<float>& in, double cutoffHz, double rateHz) {
    const int n = static_cast<int>(in.size());
    if (n < 2 || !(cutoffHz < kHighestCutoffOfRate * rateHz))
        return in;
    const double decay = 2.0 * kQs[1] * rateHz / (2.0 * kPi * cutoffHz);
    const auto runIn = static_cast<std::size_t>(std::ceil(kDecays * decay));
    const int pad = static_cast<int>(std::min<double>(n - 1, std::ceil(kPadDecays * decay)));
    std::vector<double> x(static_cast<std::size_t>(n + 2 * pad));
    for (int i = 0; i < pad; ++i) {
        x[static_cast<std::size_t>(i)] = 2.0 * in.front() - in[static_cast<std::size_t>(pad - i)];
        x[static_cast<std::size_t>(pad + n + i)] =
            2.0 * in.back() - in[static_cast<std::size_t>(n - 2 - i)];
    }
    std::copy(in.begin(), in.end(), x.begin() + pad);
    const std::array<Section, 2> sections = sectionsFor(cutoffHz, rateHz);
    run(x, sections, runIn, false);
    run(x, sections, runIn, true);
    return std::vector<float>(x.begin() + pad, x.begin() + pad + n);
}

}  // namespace examview
