#include "beats/extremum.h"

#include <algorithm>

namespace examview {

namespace {

bool isExtremum(const std::vector<float>& signal, int i) {
    const float before = signal[static_cast<std::size_t>(i - 1)];
    const float here = signal[static_cast<std::size_t>(i)];
    const float after = signal[static_cast<std::size_t>(i + 1)];
    return (here > before && here >= after) || (here < before && here <= after);
}

}  // namespace

std::optional<int> nearestExtremum(const std::vector<float>& signal, int index, int lowest,
                                   int highest) {
    // The ends of the signal have one neighbour only: never an extremum.
    lowest = std::max(lowest, 1);
    highest = std::min(highest, static_cast<int>(signal.size()) - 2);
    if (lowest > highest)
        return std::nullopt;
    index = std::clamp(index, lowest, highest);
    for (int off = 0; index - off >= lowest || index + off <= highest; ++off) {
        if (index - off >= lowest && isExtremum(signal, index - off))
            return index - off;
        if (index + off <= highest && isExtremum(signal, index + off))
            return index + off;
    }
    return std::nullopt;
}

}  // namespace examview
