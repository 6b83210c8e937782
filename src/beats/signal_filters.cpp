#include "beats/signal_filters.h"

#include <cmath>

namespace examview {

int samplesFor(double ms, double rateHz) {
    const double samples = std::round(ms * rateHz / 1000.0);
    return samples < 1.0 ? 1 : static_cast<int>(std::min(samples, 1e9));
}

}  // namespace examview
