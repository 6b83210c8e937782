#pragma once

#include <array>
#include <cstdint>

namespace examview {

constexpr int kMPeakTableSize = 80;

// Sample positions of the M peaks, entries numbered 1 to 80. Entry 1 opens the first interval of
// the Z walk; the M pass never clears the entries after the last one it writes.
struct MPeakTable {
    std::array<std::int16_t, kMPeakTableSize> entries{};

    std::int16_t entry(int n) const { return entries[static_cast<std::size_t>(n - 1)]; }
    void setEntry(int n, std::int16_t position) {
        entries[static_cast<std::size_t>(n - 1)] = position;
    }
};

}  // namespace examview
