#pragma once

#include <string>

namespace examview {

// The sampling rates the analysis accepts: the file does not hold its rate, the user gives it
// (an option, a sheet's row, a corrections file, a call of the Python module or the window).
struct RateRange {
    double lowHz;
    double highHz;

    // Whether `rateHz` lies from `lowHz` to `highHz`, both included (not a NaN).
    bool contains(double rateHz) const;
    // Why a rate outside is refused: "the rate must be from 0.001 Hz to 1 MHz".
    std::string message() const;
};

constexpr RateRange kRateRange{0.001, 1e6};

}  // namespace examview
