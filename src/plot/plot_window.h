#pragma once

#include <cstdint>

namespace examview {

// The coordinate window through which every point is placed, in device units (pixels on the
// picture, dots on paper). XRight is the x of sample 1000; YBottom the y of the value 0.
struct PlotWindow {
    std::int32_t XLeft = 0;
    std::int32_t XRight = 0;
    std::int32_t YTop = 0;
    std::int32_t YBottom = 0;

    bool operator==(const PlotWindow& other) const {
        return XLeft == other.XLeft && XRight == other.XRight && YTop == other.YTop &&
               YBottom == other.YBottom;
    }
};

// x of sample `i`: sample 1 on XLeft, sample 1000 on XRight, truncated toward zero.
std::int32_t IndexToX(const PlotWindow& window, std::int32_t i);

// y of value `v` in the range lo..hi: lo on YBottom, hi on YTop, truncated toward zero. An empty
// range (hi == lo) throws FloatError. The values are 32-bit and the product is formed in 64 bits,
// so that stacked values beyond 16 bits still map to their place.
std::int32_t ValueToY(const PlotWindow& window, std::int32_t v, std::int32_t lo, std::int32_t hi);

}  // namespace examview
