#include "beats/rate_range.h"

#include "numeric/number_text.h"

namespace examview {

namespace {

// "0.001 Hz", "2.5 kHz", "1 MHz": in the largest unit that leaves the number at least 1.
std::string hertzText(double rateHz) {
    const std::pair<double, const char*> units[] = {{1e6, " MHz"}, {1e3, " kHz"}};
    for (const auto& [hz, unit] : units) {
        if (rateHz >= hz)
            return numberText(rateHz / hz) + unit;
    }
    return numberText(rateHz) + " Hz";
}

}  // namespace

bool RateRange::contains(double rateHz) const {
    return rateHz >= lowHz && rateHz <= highHz;
}

std::string RateRange::message() const {
    return "the rate must be from " + hertzText(lowHz) + " to " + hertzText(highHz);
}

}  // namespace examview
