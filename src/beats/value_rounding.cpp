#include "beats/value_rounding.h"

#include "numeric/number_text.h"

#include <cmath>
#include <iterator>
#include <utility>

namespace examview {

namespace {

bool endsWith(std::string_view name, std::string_view ending) {
    return name.size() >= ending.size() && name.substr(name.size() - ending.size()) == ending;
}

// The longer endings first: "_l_min_m2" before "_m2", "_ohm_s2" before "_ohm_s".
constexpr std::pair<std::string_view, int> kDecimals[] = {
    {"_ms", 1},        {"_ml", 1},       {"_mmhg", 1},    {"dzdt_max", 1},
    {"_bpm", 2},       {"_l_min_m2", 2}, {"_l_min", 2},   {"_m2", 2},
    {"_per_kohm", 2},  {"_ohm_s2", 2},   {"_ohm_s", 3},   {"_ratio", 3},
    {"_dyn_s_cm5", 0}, {"doubt", 2},     {"_percent", 1}, {"df", 2},
};

// 10 to the power of each count of decimals above, exactly.
constexpr double kScales[] = {1.0, 10.0, 100.0, 1000.0};

constexpr bool scalesCoverDecimals() {
    for (const auto& entry : kDecimals) {
        if (entry.second >= static_cast<int>(std::size(kScales))) {
            return false;
        }
    }
    return true;
}
static_assert(scalesCoverDecimals(), "a count of decimals without its scale");

// Beyond this a double has no decimals left to round.
constexpr double kLargestRounded = 1e15;

}  // namespace

int decimalsFor(std::string_view name) {
    for (const auto& [ending, decimals] : kDecimals) {
        if (endsWith(name, ending)) {
            return decimals;
        }
    }
    return -1;
}

double roundedFor(std::string_view name, double value) {
    const int decimals = decimalsFor(name);
    if (decimals < 0 || !std::isfinite(value) || std::fabs(value) >= kLargestRounded) {
        return value;
    }
    const double scale = kScales[decimals];
    return std::round(value * scale) / scale;
}

std::string roundedText(std::string_view name, double value) {
    return numberText(roundedFor(name, value));
}

}  // namespace examview
