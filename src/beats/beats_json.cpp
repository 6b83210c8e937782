#include "beats/beats_json.h"

#include "beats/beat_columns.h"
#include "beats/reason_json.h"
#include "beats/value_rounding.h"
#include "exam/json_line.h"

namespace examview {

namespace {

// A measured value under `key`, rounded to what the unit `name` ends in can tell.
void measured(JsonLine& json, const char* key, const char* name,
              const std::optional<double>& value) {
    if (value) {
        json.real(key, roundedFor(name, *value));
    } else {
        json.null(key);
    }
}

void measured(JsonLine& json, const char* name, const std::optional<double>& value) {
    measured(json, name, name, value);
}

void writeCell(JsonLine& json, const BeatCell& cell) {
    if (const auto* flag = std::get_if<bool>(&cell)) {
        json.flag(*flag);
    } else if (const auto* text = std::get_if<std::string>(&cell)) {
        json.text(*text);
    } else if (const auto* integer = std::get_if<long long>(&cell)) {
        json.number(*integer);
    } else if (const auto* real = std::get_if<double>(&cell)) {
        json.real(*real);
    } else {
        json.null();
    }
}

// A beat as an object of the beats table's columns: its points, intervals, haemodynamic values
// and judgement.
void writeBeat(JsonLine& json, const Beat& beat) {
    json.open();
    for (const BeatColumn& column : beatColumns()) {
        json.key(column.name);
        if (column.list) {
            column.list(json, beat);
        } else {
            writeCell(json, column.cell(beat));
        }
    }
    json.close();
}

// The averaged beat's points in ms after R.
void writeAverage(JsonLine& json, const AveragedBeat& average) {
    json.open("average");
    json.number("beats_used", average.beatsUsed);
    measured(json, "q", "q_ms", average.qMs);
    measured(json, "b", "b_ms", average.bMs);
    measured(json, "c", "c_ms", average.cMs);
    measured(json, "x", "x_ms", average.xMs);
    measured(json, "pep_ms", average.pepMs);
    measured(json, "lvet_ms", average.lvetMs);
    measured(json, "dzdt_max", average.dzdtMax);
    json.texts("corrected", average.corrected);
    json.close();
}

// The calibration the values were computed with, the header's values where it gave none.
void writeCalibration(JsonLine& json, const Calibration& calibration) {
    json.open("calibration");
    json.real("icg_gain_ohm_s_per_count", calibration.icgGainOhmPerSPerCount);
    json.real("z0_ohm", calibration.z0Ohm);
    json.real("rho_ohm_cm", calibration.rhoOhmCm);
    json.real("cvp_mmhg", calibration.cvpMmHg);
    json.real("height_cm", calibration.heightCm);
    json.real("weight_kg", calibration.weightKg);
    json.real("electrode_distance_cm", calibration.electrodeDistanceCm);
    json.close();
}

void writeSummary(JsonLine& json, const BeatSummary& summary) {
    const auto values = summaryValues(summary);
    json.open("summary");
    json.number("beats", summary.beats);
    json.number("accepted", summary.accepted);
    for (const auto& [name, value] : values) {
        measured(json, name, value->value);
    }
    // The standard deviation over the accepted beats beside each median.
    json.open("sd");
    for (const auto& [name, value] : values) {
        if (value->sd) {
            json.real(name, roundedFor(name, *value->sd));
        }
    }
    json.close();
    // Why each empty value is empty: a missing calibration, a meaningless header value.
    json.open("reasons");
    for (const auto& [name, value] : values) {
        if (!value->value && value->reason) {
            json.key(name);
            writeReason(json, *value->reason);
        }
    }
    json.close();
    // Why a value that is there is not to be trusted as it stands.
    json.open("implausible");
    for (const auto& [name, value] : values) {
        if (value->implausible) {
            json.key(name);
            writeReason(json, *value->implausible);
        }
    }
    json.close();
    json.texts("disagreements", summary.disagreements);
    // That the beats look taken at another rate, or that none is accepted: null when neither.
    if (summary.rateWarning) {
        json.text("warning", rateWarningText(*summary.rateWarning));
    } else {
        json.null("warning");
    }
    json.close();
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

std::string beatsJsonLine(const std::string& file, double rateHz,
                          const std::optional<BeatAnalysis>& analysis,
                          const std::optional<std::string>& error,
                          const std::string& correctionsFile,
                          const std::vector<std::string>& correctionWarnings) {
    JsonLine json;
    json.open();
    json.text("file", file);
    if (error) {
        json.text("error", *error);
    } else {
        json.null("error");
    }
    json.real("rate_hz", rateHz);
    if (correctionsFile.empty()) {
        json.null("corrections");
    } else {
        json.open("corrections");
        json.text("file", correctionsFile);
        json.texts("warnings", correctionWarnings);
        json.close();
    }
    json.openList("beats");
    if (analysis) {
        for (const Beat& beat : analysis->beats) {
            writeBeat(json, beat);
        }
    }
    json.closeList();
    if (!analysis) {
        json.null("average");
        json.null("summary");
    } else {
        writeAverage(json, analysis->average);
        writeSummary(json, analysis->summary);
        writeCalibration(json, analysis->calibration);
    }
    json.close();
    return json.finish();
}

}  // namespace examview
