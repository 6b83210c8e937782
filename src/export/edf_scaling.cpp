#include "export/edf_scaling.h"

#include <algorithm>

namespace examview {

namespace {

constexpr std::size_t kFieldChars = 8;

bool fits(int digital, const Decimal& gain) {
    return decimalText(digital * gain.digits, gain.exponent).size() <= kFieldChars;
}

// The digital end nearest `widest`, towards `narrowest`, whose physical value fits.
std::optional<int> fittingEnd(int widest, int narrowest, const Decimal& gain) {
    const int step = widest < narrowest ? 1 : -1;
    for (int digital = widest;; digital += step) {
        if (fits(digital, gain)) {
            return digital;
        }
        if (digital == narrowest) {
            return std::nullopt;
        }
    }
}

}  // namespace

std::optional<EdfScaling> edfScaling(const Channel& channel, const Decimal& gain) {
    const auto [lowest, highest] =
        std::minmax_element(channel.samples.begin(), channel.samples.end());
    const std::optional<int> digitalMin = fittingEnd(-32768, std::min<int>(*lowest, -1), gain);
    const std::optional<int> digitalMax = fittingEnd(32767, std::max<int>(*highest, 1), gain);
    if (!digitalMin || !digitalMax) {
        return std::nullopt;
    }
    EdfScaling scaling;
    scaling.digitalMin = *digitalMin;
    scaling.digitalMax = *digitalMax;
    scaling.physicalMin = {*digitalMin * gain.digits, gain.exponent};
    scaling.physicalMax = {*digitalMax * gain.digits, gain.exponent};
    return scaling;
}

}  // namespace examview
