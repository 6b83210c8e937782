#pragma once

#include <cstdint>
#include <limits>

namespace examview {

// numerator / denominator rounded to the nearest integer, halves to the even neighbour, computed
// exactly. The denominator must be positive.
inline std::int64_t roundHalfEven(std::int64_t numerator, std::int64_t denominator) {
    std::int64_t quotient = numerator / denominator;
    std::int64_t remainder = numerator % denominator;
    if (remainder < 0) {  // make the quotient the floor, the remainder non-negative
        --quotient;
        remainder += denominator;
    }
    const std::int64_t twice = 2 * remainder;
    if (twice > denominator || (twice == denominator && quotient % 2 != 0)) {
        ++quotient;
    }
    return quotient;
}

// Device coordinates are 32-bit; a value beyond that lies far off every surface anyway.
inline std::int32_t saturateToInt32(std::int64_t value) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value < kMin ? kMin : (value > kMax ? kMax : value));
}

}  // namespace examview
