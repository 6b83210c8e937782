#pragma once

#include <optional>
#include <vector>

#include "beats/beat_analysis.h"

namespace examview {

// A value of a beat that the reactivity compares between conditions. A ratio (PEP/LVET) is
// compared as the ratio of the means of its parts, not as the mean of the beats' ratios.
struct ReactivityValue {
    const char* name;  // in the JSON and the CSV, as the beats table names it: "pep_ms"
    std::optional<double> (*of)(const Beat& beat);
    // For a ratio: its numerator and denominator; `of` gives the beat's own ratio.
    std::optional<double> (*numeratorOf)(const Beat& beat) = nullptr;
    std::optional<double> (*denominatorOf)(const Beat& beat) = nullptr;
};

// HR, PEP, R to B, LVET, PEP/LVET, (dZ/dt)max in counts and in Ohm/s, the Kubicek stroke
// volume and the cardiac output, in that order.
const std::vector<ReactivityValue>& reactivityValues();

// The index of the value named `name` in reactivityValues().
std::size_t reactivityValueIndex(const char* name);

}  // namespace examview
