#include "reactivity_page/reactivity_table.h"

#include "reactivity/reactivity_values.h"
#include "review_page/review_text.h"
#include "review_page/value_labels.h"

#include <utility>

namespace examview {

namespace {

// The values in the order of the table, and the decimals it shows them with.
constexpr std::pair<const char*, int> kRows[] = {
    {"hr_bpm", 1},         {"pep_ms", 1},         {"rb_ms", 1},
    {"lvet_ms", 1},        {"pep_lvet_ratio", 3}, {"dzdt_max", 0},
    {"dzdt_max_ohm_s", 2}, {"sv_kubicek_ml", 1},  {"co_l_min", 2},
};

std::string signedText(const std::optional<double>& value, int decimals) {
    if (!value)
        return kNoValue;
    const std::string text = decimalText(*value, decimals);
    return *value > 0 && text != decimalText(0.0, decimals) ? "+" + text : text;
}

}  // namespace

ValueTable reactivityTable(const PersonReactivity& person) {
    ValueTable table;
    table.textHeightMm = 2.3;
    table.columns.push_back({"Показатель", 31, TextAlign::Left});
    for (const ConditionPool& pool : person.conditions)
        table.columns.push_back({clippedText(pool.condition, 12) + ", M ± SD", 22});
    for (const ConditionChange& change : person.changes) {
        const std::string name = clippedText(change.condition, 10);
        table.columns.push_back({"Δ " + name, 13});
        table.columns.push_back({"95 % ДИ", 22});
        table.columns.push_back({"Δ, %", 11});
    }
    for (const auto& [name, decimals] : kRows) {
        const std::size_t k = reactivityValueIndex(name);
        bool any = false;
        for (const ConditionPool& pool : person.conditions)
            any = any || pool.values[k].mean.has_value();
        if (!any)
            continue;
        TableRow row;
        row.cells.push_back(valueLabel(name));
        for (const ConditionPool& pool : person.conditions) {
            const PooledValue& value = pool.values[k];
            row.cells.push_back(decimalText(value.mean, decimals) +
                                (value.sd ? " ± " + decimalText(*value.sd, decimals) : ""));
        }
        for (const ConditionChange& change : person.changes) {
            const ValueChange& value = change.values[k];
            row.cells.push_back(signedText(value.change, decimals));
            row.cells.push_back(value.interval
                                    ? decimalText(value.interval->low, decimals) + " … " +
                                          decimalText(value.interval->high, decimals)
                                    : std::string(kNoValue));
            row.cells.push_back(signedText(value.percent, 1));
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

}  // namespace examview
