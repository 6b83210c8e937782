/*
 * Holds the one table of compared values, each a name with a function that reads it from a Beat.
 * Its order sets the index k used by pools, changes, JSON, CSV and figures, so a new entry shows
 * up in all loops over the table.
 */
#include "reactivity/reactivity_values.h"

#include <cstring>
#include <stdexcept>

namespace examview {

const std::vector<ReactivityValue>& reactivityValues() {
    static const std::vector<ReactivityValue> values = {
        {"hr_bpm", [](const Beat& b) { return b.hrBpm; }},
        {"pep_ms", [](const Beat& b) { return b.pepMs; }},
        {"rb_ms", [](const Beat& b) { return b.rbMs; }},
        {"lvet_ms", [](const Beat& b) { return b.lvetMs; }},
        {"pep_lvet_ratio", [](const Beat& b) { return b.values.pepLvetRatio; },
         [](const Beat& b) { return b.pepMs; }, [](const Beat& b) { return b.lvetMs; }},
        {"dzdt_max", [](const Beat& b) { return b.dzdtMax; }},
        {"dzdt_max_ohm_s", [](const Beat& b) { return b.dzdtMaxOhmPerS; }},
        {"sv_kubicek_ml", [](const Beat& b) { return b.values.svKubicekMl; }},
        {"co_l_min", [](const Beat& b) { return b.values.coLMin; }},
    };
    return values;
}

std::size_t reactivityValueIndex(const char* name) {
    const std::vector<ReactivityValue>& values = reactivityValues();
    for (std::size_t k = 0; k < values.size(); ++k) {
        // Compares the characters, not the pointers, so a name from elsewhere matches too. An
        // unknown name throws instead of returning an index out of range.
        if (std::strcmp(values[k].name, name) == 0)
            return k;
    }
    throw std::logic_error(std::string("no reactivity value ") + name);
}

}  // namespace examview
