#pragma once

#include <cstddef>

#include "beats/icg_points.h"

namespace examview::testing {

// The recorded dZ/dt of a 1000 Hz beat over the 200 ms before `b` made to swing by `rms` either
// way of its smoothed level, in a pattern that repeats no whole number of mains periods: the
// noise the point rules see, of exactly that RMS. The first 100 ms alternate every sample; the
// last 100 ms every two, so that each of their samples is the opposite of the one 100 ms before
// it half the time.
inline void addNoiseBefore(IcgSignals& icg, int b, double rms) {
    for (int i = b - 200; i < b; ++i) {
        const int k = i - b + 200;
        const bool up = k < 100 ? k % 2 == 0 : (k - 100) % 4 < 2;
        const auto at = static_cast<std::size_t>(i);
        icg.raw[at] = static_cast<float>(icg.level[at] + (up ? rms : -rms));
    }
}

}  // namespace examview::testing
