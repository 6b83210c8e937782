#include "reactivity_page/reactivity_table.h"

#include "reactivity/reactivity_values.h"
#include "review_page/review_text.h"

namespace examview {

namespace {

struct ValueLabel {
    const char* name;
    const char* label;
    int decimals;
};

// The values as the review page names them, and the decimals it shows them with.
constexpr ValueLabel kLabels[] = {
    {"hr_bpm", "ЧСС, уд/мин", 1},
    {"pep_ms", "PEP, мс", 1},
    {"rb_ms", "R–B, мс", 1},
    {"lvet_ms", "LVET, мс", 1},
    {"pep_lvet_ratio", "PEP/LVET", 3},
    {"dzdt_max", "(dZ/dt)max, отсч.", 0},
    {"dzdt_max_ohm_s", "(dZ/dt)max, Ом/с", 2},
    {"sv_kubicek_ml", "УО по Кубичеку, мл", 1},
    {"co_l_min", "СВ, л/мин", 2},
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
    for (const ValueLabel& label : kLabels) {
        const std::size_t k = reactivityValueIndex(label.name);
        bool any = false;
        for (const ConditionPool& pool : person.conditions)
            any = any || pool.values[k].mean.has_value();
        if (!any)
            continue;
        TableRow row;
        row.cells.push_back(label.label);
        for (const ConditionPool& pool : person.conditions) {
            const PooledValue& value = pool.values[k];
            row.cells.push_back(decimalText(value.mean, label.decimals) +
                                (value.sd ? " ± " + decimalText(*value.sd, label.decimals) : ""));
        }
        for (const ConditionChange& change : person.changes) {
            const ValueChange& value = change.values[k];
            row.cells.push_back(signedText(value.change, label.decimals));
            row.cells.push_back(value.interval
                                    ? decimalText(value.interval->low, label.decimals) + " … " +
                                          decimalText(value.interval->high, label.decimals)
                                    : std::string(kNoValue));
            row.cells.push_back(signedText(value.percent, 1));
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

}  // namespace examview
