#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

namespace examview {

namespace detail {

// ceil(numerator / denominator) for a positive denominator. 128 bits: a line between far off
// points multiplies two 33-bit distances.
inline std::int64_t ceilDiv(__int128 numerator, __int128 denominator) {
    const __int128 quotient = numerator / denominator;
    return static_cast<std::int64_t>(quotient + ((numerator % denominator) > 0 ? 1 : 0));
}

// The minor coordinate's offset from the line's start at step t of `steps` along the major
// axis: nearest to t x delta / steps, a tie going to the smaller coordinate.
inline std::int64_t minorOffset(std::int64_t t, std::int64_t minorDelta, std::int64_t steps) {
    return ceilDiv(__int128{2} * t * minorDelta - steps, __int128{2} * steps);
}

}  // namespace detail

// Visits the pixels of the line from (x0, y0) to (x1, y1) that lie inside a bitmap of
// width x height: the first point is painted and the last is not, so consecutive segments of a
// polyline meet without a pixel painted twice. Along the longer axis every pixel is taken; on
// the other axis the nearest, with a tie of exactly .5 going to the top pixel on x-major lines
// and to the left pixel on y-major lines. Only the stretch inside the bitmap is walked, so far
// off points cost nothing.
template <typename PixelVisitor>
void rasterLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                std::int32_t width, std::int32_t height, PixelVisitor&& visit) {
    const std::int64_t dx = std::int64_t{x1} - x0;
    const std::int64_t dy = std::int64_t{y1} - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t steps = xMajor ? std::llabs(dx) : std::llabs(dy);
    if (steps == 0) {
        return;
    }
    const std::int64_t majorStart = xMajor ? x0 : y0;
    const std::int64_t majorDirection = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const std::int64_t majorLimit = xMajor ? width : height;
    const std::int64_t minorStart = xMajor ? y0 : x0;
    const std::int64_t minorDelta = xMajor ? dy : dx;
    const std::int64_t minorLimit = xMajor ? height : width;

    // The steps t in [0, steps) whose major coordinate lies in [0, majorLimit).
    std::int64_t first = 0;
    std::int64_t last = steps - 1;
    if (majorDirection > 0) {
        first = std::max(first, -majorStart);
        last = std::min(last, majorLimit - 1 - majorStart);
    } else {
        first = std::max(first, majorStart - (majorLimit - 1));
        last = std::min(last, majorStart);
    }
    for (std::int64_t t = first; t <= last; ++t) {
        const std::int64_t major = majorStart + majorDirection * t;
        const std::int64_t minor = minorStart + detail::minorOffset(t, minorDelta, steps);
        if (minor < 0 || minor >= minorLimit) {
            continue;
        }
        if (xMajor) {
            visit(static_cast<std::int32_t>(major), static_cast<std::int32_t>(minor));
        } else {
            visit(static_cast<std::int32_t>(minor), static_cast<std::int32_t>(major));
        }
    }
}

// The last pixel that rasterLine paints of the line from (x0, y0) to (x1, y1), on a bitmap of any
// size: one step short of the end along the longer axis. Nothing for a line of no length.
inline std::optional<std::pair<std::int32_t, std::int32_t>> lastRasterPixel(std::int32_t x0,
                                                                            std::int32_t y0,
                                                                            std::int32_t x1,
                                                                            std::int32_t y1) {
    const std::int64_t dx = std::int64_t{x1} - x0;
    const std::int64_t dy = std::int64_t{y1} - y0;
    const std::int64_t steps = std::max(std::llabs(dx), std::llabs(dy));
    if (steps == 0) {
        return std::nullopt;
    }
    const auto at = [steps](std::int32_t start, std::int64_t delta) {
        return static_cast<std::int32_t>(start + detail::minorOffset(steps - 1, delta, steps));
    };
    return std::pair{at(x0, dx), at(y0, dy)};
}

}  // namespace examview
