/*
 * Writes a finished ReactivityResult as text, once as JSON Lines with nested objects and once as a
 * flat CSV table. The JSON goes from person to conditions to changes through small helpers that
 * each append to the JsonLine they are handed, so every open() or openList() needs its close in
 * the same helper. Both forms look values up by the index k of reactivityValues(), which the pools
 * and changes share. Numbers of the values are rounded by the value's name, and a missing one
 * becomes null in the JSON and an empty cell in the CSV.
 */
#include "reactivity/reactivity_json.h"

#include "beats/beat_point.h"
#include "beats/value_rounding.h"
#include "exam/json_line.h"
#include "export/csv_export.h"
#include "numeric/number_text.h"
#include "reactivity/reactivity_values.h"

namespace examview {

namespace {

// `value` under `key`, rounded as the value `name` is; null when there is none.
void measured(JsonLine& json, const char* key, std::string_view name,
              const std::optional<double>& value) {
    // Key and rounding name are separate because a key such as "mean" or "ci_low" does not tell
    // which value it belongs to. The key is written even without a value, so readers find the same
    // keys in each object.
    json.real(key, value ? std::optional<double>(roundedFor(name, *value)) : std::nullopt);
}

// For fields whose key is also the name they are rounded by, such as "pep_ms" or "df".
void measured(JsonLine& json, const char* name, const std::optional<double>& value) {
    measured(json, name, name, value);
}

// Adds the averaged beat as a nested object of the condition that is open in `json`; it relies on
// the caller to open and close that condition.
void averagedBeatJson(JsonLine& json, const AveragedBeat& average) {
    json.open("averaged_beat");
    json.number("beats_used", average.beatsUsed);
    for (const BeatPoint point : kPlacedPoints) {
        // Held in a named string because measured() takes a C string, which has to stay valid
        // during the call.
        const std::string name = std::string(pointKey(point)) + "_ms";
        measured(json, name.c_str(), pointMsOf(average, point));
    }
    measured(json, "pep_ms", average.pepMs);
    measured(json, "lvet_ms", average.lvetMs);
    measured(json, "dzdt_max", average.dzdtMax);
    json.close();
}

// The pool knows its files only as indices into result.files, which is why the whole result is
// passed along with it.
void conditionJson(JsonLine& json, const ConditionPool& pool, const ReactivityResult& result) {
    json.open();
    json.text("condition", pool.condition);
    json.openList("files");
    for (const std::size_t f : pool.files)
        json.text(result.files[f]);
    json.closeList();
    json.real("rate_hz", pool.rateHz);
    json.number("beats_used", pool.beatsUsed);
    json.number("beats_set_aside", pool.beatsSetAside);
    json.open("values");
    for (std::size_t k = 0; k < reactivityValues().size(); ++k) {
        const char* name = reactivityValues()[k].name;
        const PooledValue& value = pool.values[k];
        json.open(name);
        json.number("beats", value.beats);
        // The spread and the median are in the value's own unit, so all three are rounded by its
        // name.
        measured(json, "mean", name, value.mean);
        measured(json, "sd", name, value.sd);
        measured(json, "median", name, value.median);
        // Counts the files that gave this value a mean, which can be fewer than the files listed
        // for the condition.
        json.number("files", static_cast<long long>(value.fileMeans.size()));
        json.close();
    }
    json.close();
    averagedBeatJson(json, pool.average);
    json.close();
}

// Writes the same four keys whether or not there is an interval. Three cases can be told apart: an
// interval with its df; an interval of values that do not spread, where ci_low equals ci_high and
// df is null; and no interval, where the first three are null and no_interval holds the reason.
void addInterval(JsonLine& json, const char* name, const std::optional<TInterval>& interval,
                 const std::string& noInterval) {
    measured(json, "ci_low", name, interval ? std::optional<double>(interval->low) : std::nullopt);
    measured(json, "ci_high", name,
             interval ? std::optional<double>(interval->high) : std::nullopt);
    measured(json, "df", interval ? interval->degreesOfFreedom : std::nullopt);
    if (noInterval.empty())
        json.null("no_interval");
    else
        json.text("no_interval", noInterval);
}

void changeJson(JsonLine& json, const ConditionChange& change) {
    json.open();
    json.text("condition", change.condition);
    json.open("values");
    for (std::size_t k = 0; k < reactivityValues().size(); ++k) {
        const char* name = reactivityValues()[k].name;
        const ValueChange& value = change.values[k];
        json.open(name);
        measured(json, "change", name, value.change);
        // The percent is rounded as "change_percent" whatever the value, since its unit no longer
        // depends on it.
        measured(json, "change_percent", value.percent);
        addInterval(json, name, value.interval, value.noInterval);
        json.close();
    }
    json.close();
    json.close();
}

void acrossJson(JsonLine& json, const AcrossCondition& across) {
    json.open();
    json.text("condition", across.condition);
    json.open("values");
    for (std::size_t k = 0; k < reactivityValues().size(); ++k) {
        const char* name = reactivityValues()[k].name;
        const AcrossValue& value = across.values[k];
        json.open(name);
        json.number("persons", static_cast<long long>(value.persons.size()));
        json.open("changes");
        // acrossPersons fills persons and changes together, so p pairs a person with their change.
        // The person's name serves as the key, and persons without a change do not appear.
        for (std::size_t p = 0; p < value.persons.size(); ++p) {
            json.textKey(value.persons[p]);
            json.real(roundedFor(name, value.changes[p]));
        }
        json.close();
        measured(json, "mean", name, value.mean);
        measured(json, "sd", name, value.sd);
        addInterval(json, name, value.interval, value.noInterval);
        json.close();
    }
    json.close();
    json.close();
}

// The empty string still takes up its place between two commas, which keeps later cells under
// their headings.
std::string cell(const std::string& name, const std::optional<double>& value) {
    return value ? roundedText(name, *value) : std::string();
}

}  // namespace

std::string reactivityJsonLines(const ReactivityResult& result) {
    std::string lines;
    for (const PersonReactivity& person : result.persons) {
        // Each person gets a fresh JsonLine, closed completely before finish() hands over its
        // text.
        JsonLine json;
        json.open();
        json.text("person", person.person);
        json.text("baseline", result.baseline);
        json.openList("conditions");
        for (const ConditionPool& pool : person.conditions)
            conditionJson(json, pool, result);
        json.closeList();
        json.openList("changes");
        for (const ConditionChange& change : person.changes)
            changeJson(json, change);
        json.closeList();
        json.close();
        lines += json.finish();
    }
    if (!result.across.empty()) {
        JsonLine json;
        json.open();
        json.openList("across_persons");
        for (const AcrossCondition& condition : result.across)
            acrossJson(json, condition);
        json.closeList();
        json.text("baseline", result.baseline);
        json.close();
        lines += json.finish();
    }
    return lines;
}

std::string reactivityCsv(const ReactivityResult& result) {
    std::string csv = "person,condition,files,beats_used,beats_set_aside";
    // Seven columns per value, in the order in which the row loop below fills them; a change to
    // one needs the same change to the other. With the nine values and the five leading columns, a
    // row has 68 cells.
    for (const ReactivityValue& value : reactivityValues()) {
        for (const char* part :
             {"mean", "sd", "median", "change", "ci_low", "ci_high", "change_percent"})
            csv += std::string(",") + value.name + "_" + part;
    }
    // The heading row is complete here, so a result without persons still gives a CSV with its
    // headings.
    csv += '\n';
    for (const PersonReactivity& person : result.persons) {
        for (std::size_t c = 0; c < person.conditions.size(); ++c) {
            const ConditionPool& pool = person.conditions[c];
            // The baseline is conditions[0] and has no change, so changes run one behind:
            // conditions[2] is described by changes[1]. The null pointer on the baseline's row
            // leads to four empty cells per value further down.
            const ConditionChange* change = c > 0 ? &person.changes[c - 1] : nullptr;
            // Person and condition are free text from the sheet and may hold a separator or a
            // quote, hence the quoting; the counts need none.
            csv += csvQuoted(person.person) + ',' + csvQuoted(pool.condition) + ',' +
                   std::to_string(pool.files.size()) + ',' + std::to_string(pool.beatsUsed) + ',' +
                   std::to_string(pool.beatsSetAside);
            for (std::size_t k = 0; k < reactivityValues().size(); ++k) {
                const std::string name = reactivityValues()[k].name;
                const PooledValue& value = pool.values[k];
                csv += ',' + cell(name, value.mean) + ',' + cell(name, value.sd) + ',' +
                       cell(name, value.median);
                const ValueChange* moved = change ? &change->values[k] : nullptr;
                // Empty on the baseline's row and also where a change has no interval; the reason
                // for the latter is given in the JSON alone.
                const std::optional<TInterval> interval = moved ? moved->interval : std::nullopt;
                csv += ',' + cell(name, moved ? moved->change : std::nullopt) + ',' +
                       cell(name, interval ? std::optional<double>(interval->low) : std::nullopt) +
                       ',' +
                       cell(name, interval ? std::optional<double>(interval->high) : std::nullopt) +
                       ',' + cell("change_percent", moved ? moved->percent : std::nullopt);
            }
            csv += '\n';
        }
    }
    return csv;
}

}  // namespace examview
