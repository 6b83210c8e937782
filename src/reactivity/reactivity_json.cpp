#include "reactivity/reactivity_json.h"

#include <nlohmann/json.hpp>

#include "beats/beat_point.h"
#include "beats/value_rounding.h"
#include "export/csv_export.h"
#include "numeric/number_text.h"
#include "reactivity/reactivity_values.h"

namespace examview {

namespace {

using Json = nlohmann::ordered_json;

Json measured(const std::string& name, const std::optional<double>& value) {
    return value ? Json(roundedFor(name, *value)) : Json(nullptr);
}

Json averagedBeatJson(const AveragedBeat& average) {
    Json json = {{"beats_used", average.beatsUsed}};
    for (const BeatPoint point : kPlacedPoints) {
        const std::string name = std::string(pointKey(point)) + "_ms";
        json[name] = measured(name, pointMsOf(average, point));
    }
    json["pep_ms"] = measured("pep_ms", average.pepMs);
    json["lvet_ms"] = measured("lvet_ms", average.lvetMs);
    json["dzdt_max"] = measured("dzdt_max", average.dzdtMax);
    return json;
}

Json conditionJson(const ConditionPool& pool, const ReactivityResult& result) {
    Json files = Json::array();
    for (const std::size_t f : pool.files)
        files.push_back(result.files[f]);
    Json values = Json::object();
    for (std::size_t k = 0; k < reactivityValues().size(); ++k) {
        const std::string name = reactivityValues()[k].name;
        const PooledValue& value = pool.values[k];
        values[name] = {{"beats", value.beats},
                        {"mean", measured(name, value.mean)},
                        {"sd", measured(name, value.sd)},
                        {"median", measured(name, value.median)},
                        {"files", value.fileMeans.size()}};
    }
    return {{"condition", pool.condition},
            {"files", files},
            {"rate_hz", pool.rateHz},
            {"beats_used", pool.beatsUsed},
            {"beats_set_aside", pool.beatsSetAside},
            {"values", values},
            {"averaged_beat", averagedBeatJson(pool.average)}};
}

void addInterval(Json& json, const std::string& name, const std::optional<TInterval>& interval,
                 const std::string& noInterval) {
    json["ci_low"] = interval ? measured(name, interval->low) : Json(nullptr);
    json["ci_high"] = interval ? measured(name, interval->high) : Json(nullptr);
    json["df"] = interval ? measured("df", interval->degreesOfFreedom) : Json(nullptr);
    json["no_interval"] = noInterval.empty() ? Json(nullptr) : Json(noInterval);
}

Json changeJson(const ConditionChange& change) {
    Json values = Json::object();
    for (std::size_t k = 0; k < reactivityValues().size(); ++k) {
        const std::string name = reactivityValues()[k].name;
        const ValueChange& value = change.values[k];
        Json json = {{"change", measured(name, value.change)},
                     {"change_percent", measured("change_percent", value.percent)}};
        addInterval(json, name, value.interval, value.noInterval);
        values[name] = json;
    }
    return {{"condition", change.condition}, {"values", values}};
}

Json acrossJson(const AcrossCondition& across) {
    Json values = Json::object();
    for (std::size_t k = 0; k < reactivityValues().size(); ++k) {
        const std::string name = reactivityValues()[k].name;
        const AcrossValue& value = across.values[k];
        Json changes = Json::object();
        for (std::size_t p = 0; p < value.persons.size(); ++p)
            changes[value.persons[p]] = roundedFor(name, value.changes[p]);
        Json json = {{"persons", value.persons.size()},
                     {"changes", changes},
                     {"mean", measured(name, value.mean)},
                     {"sd", measured(name, value.sd)}};
        addInterval(json, name, value.interval, value.noInterval);
        values[name] = json;
    }
    return {{"condition", across.condition}, {"values", values}};
}

std::string line(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n';
}

std::string cell(const std::string& name, const std::optional<double>& value) {
    return value ? roundedText(name, *value) : std::string();
}

}  // namespace

std::string reactivityJsonLines(const ReactivityResult& result) {
    std::string lines;
    for (const PersonReactivity& person : result.persons) {
        Json conditions = Json::array();
        for (const ConditionPool& pool : person.conditions)
            conditions.push_back(conditionJson(pool, result));
        Json changes = Json::array();
        for (const ConditionChange& change : person.changes)
            changes.push_back(changeJson(change));
        lines += line({{"person", person.person},
                       {"baseline", result.baseline},
                       {"conditions", conditions},
                       {"changes", changes}});
    }
    if (!result.across.empty()) {
        Json across = Json::array();
        for (const AcrossCondition& condition : result.across)
            across.push_back(acrossJson(condition));
        lines += line({{"across_persons", across}, {"baseline", result.baseline}});
    }
    return lines;
}

std::string reactivityCsv(const ReactivityResult& result) {
    std::string csv = "person,condition,files,beats_used,beats_set_aside";
    for (const ReactivityValue& value : reactivityValues()) {
        for (const char* part :
             {"mean", "sd", "median", "change", "ci_low", "ci_high", "change_percent"})
            csv += std::string(",") + value.name + "_" + part;
    }
    csv += '\n';
    for (const PersonReactivity& person : result.persons) {
        for (std::size_t c = 0; c < person.conditions.size(); ++c) {
            const ConditionPool& pool = person.conditions[c];
            const ConditionChange* change = c > 0 ? &person.changes[c - 1] : nullptr;
            csv += csvQuoted(person.person) + ',' + csvQuoted(pool.condition) + ',' +
                   std::to_string(pool.files.size()) + ',' + std::to_string(pool.beatsUsed) + ',' +
                   std::to_string(pool.beatsSetAside);
            for (std::size_t k = 0; k < reactivityValues().size(); ++k) {
                const std::string name = reactivityValues()[k].name;
                const PooledValue& value = pool.values[k];
                csv += ',' + cell(name, value.mean) + ',' + cell(name, value.sd) + ',' +
                       cell(name, value.median);
                const ValueChange* moved = change ? &change->values[k] : nullptr;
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
