#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace examview {

// A decimal number held exactly, digits x 10^exponent, so that a gain of 0.005 times 123 counts
// is 0.615 in every output and a rate of 333.5 Hz is 667/2 samples a second.
struct Decimal {
    std::int64_t digits = 0;
    int exponent = 0;

    double value() const;
};

// Plain or scientific notation ("0.005", "2.5e-3", "360"), at most 14 significant digits; no
// value for anything else.
std::optional<Decimal> parseDecimal(const std::string& text);

// The shortest decimal of at most 12 significant digits that reads as `value` to that precision;
// no value for a value that is not finite or lies beyond 10^±30.
std::optional<Decimal> decimalOf(double value);

// `digits` x 10^exponent written out without an exponent: "0.615", "-163.84", "32767".
std::string exactDecimalText(std::int64_t digits, int exponent);
// The same appended to `out`.
void appendExactDecimal(std::string& out, std::int64_t digits, int exponent);

}  // namespace examview
