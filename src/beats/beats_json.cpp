#include "beats/beats_json.h"

#include "beats/value_rounding.h"
#include "exam/shown_text.h"

namespace examview {

namespace {

using Json = nlohmann::ordered_json;

template <typename T>
Json orNull(const std::optional<T>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// A reason as its stable code and its text: {"code":"hr_out_of_range","text":"heart rate ..."}.
Json reasonJson(const Reason& reason) {
    return {{"code", reasonKey(reason.code)}, {"text", englishText(reason)}};
}

Json reasonsJson(const std::vector<Reason>& reasons) {
    Json json = Json::array();
    for (const Reason& reason : reasons)
        json.push_back(reasonJson(reason));
    return json;
}

// A measured value, rounded to what the unit its name ends in can tell.
Json measured(const char* name, const std::optional<double>& value) {
    return value ? Json(roundedFor(name, *value)) : Json(nullptr);
}

// The beat's haemodynamic values, after its intervals.
void addBeatValues(Json& json, const BeatValues& values) {
    json["sv_kubicek_ml"] = measured("sv_kubicek_ml", values.svKubicekMl);
    json["sv_sramek_ml"] = measured("sv_sramek_ml", values.svSramekMl);
    json["co_l_min"] = measured("co_l_min", values.coLMin);
    json["pep_lvet_ratio"] = measured("pep_lvet_ratio", values.pepLvetRatio);
    json["heather_ohm_s2"] = measured("heather_ohm_s2", values.heatherOhmPerS2);
    json["implausible"] = reasonsJson(values.implausible);
}

Json beatJson(const Beat& beat) {
    Json json = {{"q", orNull(beat.q)},
                 {"r", orNull(beat.r)},
                 {"b", orNull(beat.b)},
                 {"b_tangent", orNull(beat.bTangent)},
                 {"c", orNull(beat.c)},
                 {"x", orNull(beat.x)},
                 {"rr_ms", measured("rr_ms", beat.rrMs)},
                 {"hr_bpm", measured("hr_bpm", beat.hrBpm)},
                 {"pep_ms", measured("pep_ms", beat.pepMs)},
                 {"rb_ms", measured("rb_ms", beat.rbMs)},
                 {"lvet_ms", measured("lvet_ms", beat.lvetMs)},
                 {"dzdt_max", measured("dzdt_max", beat.dzdtMax)},
                 {"dzdt_max_ohm_s", measured("dzdt_max_ohm_s", beat.dzdtMaxOhmPerS)}};
    addBeatValues(json, beat.values);
    json["accepted"] = beat.accepted;
    json["reasons"] = reasonsJson(beat.reasons);
    json["corrected"] = beat.corrected;
    json["doubt"] = measured("doubt", beat.doubt);
    return json;
}

Json averageJson(const AveragedBeat& average) {
    return {{"beats_used", average.beatsUsed},
            {"q", measured("q_ms", average.qMs)},
            {"b", measured("b_ms", average.bMs)},
            {"c", measured("c_ms", average.cMs)},
            {"x", measured("x_ms", average.xMs)},
            {"pep_ms", measured("pep_ms", average.pepMs)},
            {"lvet_ms", measured("lvet_ms", average.lvetMs)},
            {"dzdt_max", measured("dzdt_max", average.dzdtMax)},
            {"corrected", average.corrected}};
}

// The calibration the values were computed with, the header's values where it gave none.
Json calibrationJson(const Calibration& calibration) {
    return {{"icg_gain_ohm_s_per_count", orNull(calibration.icgGainOhmPerSPerCount)},
            {"z0_ohm", orNull(calibration.z0Ohm)},
            {"rho_ohm_cm", calibration.rhoOhmCm},
            {"cvp_mmhg", calibration.cvpMmHg},
            {"height_cm", orNull(calibration.heightCm)},
            {"weight_kg", orNull(calibration.weightKg)},
            {"electrode_distance_cm", orNull(calibration.electrodeDistanceCm)}};
}

Json summaryJson(const BeatSummary& summary) {
    Json json = {{"beats", summary.beats}, {"accepted", summary.accepted}};
    Json reasons = Json::object();
    Json spreads = Json::object();
    Json implausible = Json::object();
    for (const auto& [name, value] : summaryValues(summary)) {
        json[name] = measured(name, value->value);
        if (!value->value && value->reason)
            reasons[name] = reasonJson(*value->reason);
        if (value->sd)
            spreads[name] = roundedFor(name, *value->sd);
        if (value->implausible)
            implausible[name] = reasonJson(*value->implausible);
    }
    // The standard deviation over the accepted beats beside each median.
    json["sd"] = spreads;
    // Why each empty value is empty: a missing calibration, a meaningless header value.
    json["reasons"] = reasons;
    // Why a value that is there is not to be trusted as it stands.
    json["implausible"] = implausible;
    json["disagreements"] = summary.disagreements;
    // That the beats look taken at another rate, or that none is accepted: null when neither.
    json["warning"] = summary.rateWarning ? Json(rateWarningText(*summary.rateWarning)) : Json();
    return json;
}

}  // namespace

std::vector<std::pair<const char*, const SummaryValue*>> summaryValues(const BeatSummary& summary) {
    return {{"hr_bpm", &summary.hrBpm},
            {"pep_ms", &summary.pepMs},
            {"lvet_ms", &summary.lvetMs},
            {"dzdt_max", &summary.dzdtMax},
            {"dzdt_max_ohm_s", &summary.dzdtMaxOhmPerS},
            {"pep_lvet_ratio", &summary.pepLvetRatio},
            {"heather_ohm_s2", &summary.heatherOhmPerS2},
            {"tfc_per_kohm", &summary.tfcPerKOhm},
            {"sv_kubicek_ml", &summary.svKubicekMl},
            {"sv_sramek_ml", &summary.svSramekMl},
            {"co_l_min", &summary.coLMin},
            {"bsa_m2", &summary.bsaM2},
            {"ci_l_min_m2", &summary.ciLMinM2},
            {"map_mmhg", &summary.mapMmHg},
            {"svr_dyn_s_cm5", &summary.svrDynSCm5}};
}

Json beatsJson(const std::string& file, double rateHz, const std::optional<BeatAnalysis>& analysis,
               const std::optional<std::string>& error, const std::string& correctionsFile,
               const std::vector<std::string>& correctionWarnings) {
    Json json;
    // A name's bytes that are not UTF-8 as \xNN, as in the CSV: the same rule in every output.
    json["file"] = withInvalidUtf8Escaped(file);
    json["error"] = error ? Json(withInvalidUtf8Escaped(*error)) : Json(nullptr);
    json["rate_hz"] = rateHz;
    json["corrections"] = nullptr;
    if (!correctionsFile.empty())
        json["corrections"] = {{"file", withInvalidUtf8Escaped(correctionsFile)},
                               {"warnings", correctionWarnings}};
    json["beats"] = Json::array();
    if (!analysis) {
        json["average"] = nullptr;
        json["summary"] = nullptr;
        return json;
    }
    for (const Beat& beat : analysis->beats)
        json["beats"].push_back(beatJson(beat));
    json["average"] = averageJson(analysis->average);
    json["summary"] = summaryJson(analysis->summary);
    json["calibration"] = calibrationJson(analysis->calibration);
    return json;
}

std::string beatsJsonLine(const std::string& file, double rateHz,
                          const std::optional<BeatAnalysis>& analysis,
                          const std::optional<std::string>& error,
                          const std::string& correctionsFile,
                          const std::vector<std::string>& correctionWarnings) {
    return beatsJson(file, rateHz, analysis, error, correctionsFile, correctionWarnings)
               .dump(-1, ' ', false, Json::error_handler_t::replace) +
           '\n';
}

}  // namespace examview
