#pragma once

#include <optional>
#include <vector>

namespace examview {

// The local extremum of `signal` (0-based indices) nearest to `index` within `lowest`..`highest`:
// a sample above both its neighbours or below both (the first of a flat top). Empty when the span
// holds none.
std::optional<int> nearestExtremum(const std::vector<float>& signal, int index, int lowest,
                                   int highest);

}  // namespace examview
