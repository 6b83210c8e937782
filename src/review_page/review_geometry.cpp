/*
 * Converts millimetres and data values into whole dots. Both paths end in nearestDot, so lengths
 * and plotted points share one rounding and one treatment of extreme values. LinearScale does not
 * clip: a value outside its interval lands proportionally outside its run of dots.
 */
#include "review_page/review_geometry.h"

#include <cmath>

#include "numeric/round_half_even.h"

namespace examview {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kA4LongMm = 297;
constexpr double kA4ShortMm = 210;

std::int32_t nearestDot(double dots) {
    // Far off values (a scale of a flat channel, a point beyond the page) stay far off.
    if (!std::isfinite(dots)) {
        return 0;
    }
    // The limit of 1e15 keeps the conversion to a 64-bit integer defined before the result is
    // narrowed to 32 bits.
    return saturateToInt32(
        static_cast<std::int64_t>(std::nearbyint(std::fmax(std::fmin(dots, 1e15), -1e15))));
}

}  // namespace

std::int32_t ReviewPage::dots(double mm) const {
    return nearestDot(mm * dotsPerMm);
}

ReviewPage a4Landscape(std::int32_t dotsPerInch) {
    const double dotsPerMm = dotsPerInch / kMmPerInch;
    // At 300 dots per inch this gives 3508 x 2480 dots.
    return ReviewPage{nearestDot(kA4LongMm * dotsPerMm), nearestDot(kA4ShortMm * dotsPerMm),
                      dotsPerMm};
}

LinearScale::LinearScale(double from, double to, std::int32_t fromDots, std::int32_t toDots)
    : m_from(from), m_to(to), m_fromDots(fromDots), m_toDots(toDots) {}

std::int32_t LinearScale::at(double value) const {
    if (m_to == m_from) {
        return nearestDot((static_cast<double>(m_fromDots) + m_toDots) / 2);
    }
    return nearestDot(m_fromDots + (value - m_from) / (m_to - m_from) * (m_toDots - m_fromDots));
}

}  // namespace examview
