#include "beats/beat_columns.h"

#include "beats/reason_json.h"
#include "beats/value_rounding.h"
#include "exam/joined_text.h"

namespace examview {

namespace {

BeatCell cellOf(const std::optional<int>& value) {
    return value ? BeatCell(static_cast<long long>(*value)) : BeatCell();
}

// A measured value, rounded to what the unit its column's name ends in can tell, as in the JSON.
BeatCell measured(const char* name, const std::optional<double>& value) {
    return value ? BeatCell(roundedFor(name, *value)) : BeatCell();
}

// Texts in one cell, as a CSV cell holds them.
BeatCell joined(const std::vector<std::string>& texts) {
    return joinedText(texts, "; ");
}

}  // namespace

const std::vector<BeatColumn>& beatColumns() {
    using Kind = BeatCellKind;
    static const std::vector<BeatColumn> columns{
        {"q", Kind::Integer, [](const Beat& beat) { return cellOf(beat.q); }},
        {"r", Kind::Integer, [](const Beat& beat) { return cellOf(beat.r); }},
        {"b", Kind::Integer, [](const Beat& beat) { return cellOf(beat.b); }},
        {"b_tangent", Kind::Integer, [](const Beat& beat) { return cellOf(beat.bTangent); }},
        {"c", Kind::Integer, [](const Beat& beat) { return cellOf(beat.c); }},
        {"x", Kind::Integer, [](const Beat& beat) { return cellOf(beat.x); }},
        {"rr_ms", Kind::Real, [](const Beat& beat) { return measured("rr_ms", beat.rrMs); }},
        {"hr_bpm", Kind::Real, [](const Beat& beat) { return measured("hr_bpm", beat.hrBpm); }},
        {"pep_ms", Kind::Real, [](const Beat& beat) { return measured("pep_ms", beat.pepMs); }},
        {"rb_ms", Kind::Real, [](const Beat& beat) { return measured("rb_ms", beat.rbMs); }},
        {"lvet_ms", Kind::Real, [](const Beat& beat) { return measured("lvet_ms", beat.lvetMs); }},
        {"dzdt_max", Kind::Real,
         [](const Beat& beat) { return measured("dzdt_max", beat.dzdtMax); }},
        {"dzdt_max_ohm_s", Kind::Real,
         [](const Beat& beat) { return measured("dzdt_max_ohm_s", beat.dzdtMaxOhmPerS); }},
        {"sv_kubicek_ml", Kind::Real,
         [](const Beat& beat) { return measured("sv_kubicek_ml", beat.values.svKubicekMl); }},
        {"sv_sramek_ml", Kind::Real,
         [](const Beat& beat) { return measured("sv_sramek_ml", beat.values.svSramekMl); }},
        {"co_l_min", Kind::Real,
         [](const Beat& beat) { return measured("co_l_min", beat.values.coLMin); }},
        {"pep_lvet_ratio", Kind::Real,
         [](const Beat& beat) { return measured("pep_lvet_ratio", beat.values.pepLvetRatio); }},
        {"heather_ohm_s2", Kind::Real,
         [](const Beat& beat) { return measured("heather_ohm_s2", beat.values.heatherOhmPerS2); }},
        {"implausible", Kind::Text,
         [](const Beat& beat) { return BeatCell(englishTexts(beat.values.implausible)); },
         [](JsonLine& json, const Beat& beat) { writeReasons(json, beat.values.implausible); }},
        {"accepted", Kind::Flag, [](const Beat& beat) { return BeatCell(beat.accepted); }},
        {"reasons", Kind::Text,
         [](const Beat& beat) { return BeatCell(englishTexts(beat.reasons)); },
         [](JsonLine& json, const Beat& beat) { writeReasons(json, beat.reasons); }},
        {"corrected", Kind::Text, [](const Beat& beat) { return joined(beat.corrected); },
         [](JsonLine& json, const Beat& beat) { json.texts(beat.corrected); }},
        {"doubt", Kind::Real, [](const Beat& beat) { return measured("doubt", beat.doubt); }}};
    return columns;
}

}  // namespace examview
