/*
 * Builds the header and the rows of a CSV with one row per examination. Both functions walk
 * summaryValues and then kCalibrationColumns, and both ask hasSpread whether a spread column
 * follows, so a column added to one of these lists shows up in header and row alike. The fixed
 * columns at the start and the end are written out in each function and have to be changed in
 * both. What is missing becomes an empty field, which keeps the number of columns the same.
 */
#include "examtool_app/summary_csv.h"

#include "beats/beats_json.h"
#include "beats/value_rounding.h"
#include "exam/header_texts.h"
#include "exam/joined_text.h"
#include "export/csv_export.h"
#include "numeric/number_text.h"

namespace examview {

namespace {

// The calibration's columns, in the units their names end in.
struct CalibrationColumn {
    // Also the name handed to roundedText, so a new name for a column can affect its rounding too.
    const char* name;
    std::optional<double> (*value)(const Calibration& calibration);
};
// The order here is the order of the columns. The lambdas capture nothing, so that they convert to
// plain function pointers, and the plain numbers are wrapped to share the optional type.
const CalibrationColumn kCalibrationColumns[] = {
    {"icg_gain_ohm_s_per_count", [](const Calibration& c) { return c.icgGainOhmPerSPerCount; }},
    {"z0_ohm", [](const Calibration& c) { return c.z0Ohm; }},
    {"rho_ohm_cm", [](const Calibration& c) { return std::optional<double>(c.rhoOhmCm); }},
    {"cvp_mmhg", [](const Calibration& c) { return std::optional<double>(c.cvpMmHg); }},
    {"height_cm", [](const Calibration& c) { return c.heightCm; }},
    {"weight_kg", [](const Calibration& c) { return c.weightKg; }},
    {"electrode_distance_cm", [](const Calibration& c) { return c.electrodeDistanceCm; }},
};

// The summary's values with their spread beside them: the medians over the beats.
bool hasSpread(const std::string& name) {
    // Has to match the names of summaryValues exactly; a misspelt one silently loses its sd_
    // column.
    for (const char* spread :
         {"hr_bpm", "pep_ms", "lvet_ms", "dzdt_max", "dzdt_max_ohm_s", "pep_lvet_ratio",
          "heather_ohm_s2", "sv_kubicek_ml", "sv_sramek_ml", "co_l_min"}) {
        if (name == spread)
            return true;
    }
    return false;
}

// A missing value gives an empty field, not a 0 that would read as a measurement.
std::string number(const char* name, const std::optional<double>& value) {
    return value ? roundedText(name, *value) : std::string();
}

}  // namespace

std::string summaryCsvHeader() {
    std::string header = "file,error,patient,date,rate_hz,beats_accepted,beats_total";
    // Only the names are used, so an empty summary will do.
    const BeatSummary names;
    for (const auto& [name, value] : summaryValues(names)) {
        header += std::string(",") + name;
        if (hasSpread(name))
            header += std::string(",sd_") + name;
    }
    for (const CalibrationColumn& column : kCalibrationColumns)
        header += std::string(",") + column.name;
    return header + ",reasons,implausible\n";
}

std::string summaryCsvRow(const std::string& file, const std::optional<ExamRecord>& record,
                          double rateHz, const std::optional<BeatAnalysis>& analysis,
                          const std::string& error) {
    std::string row = csvQuoted(file) + ',' + csvQuoted(error) + ',';
    if (record) {
        const HeaderTexts texts = headerTexts(*record);
        row += csvQuoted(texts[2]) + ',' + csvQuoted(texts[1]);
    } else {
        // Stands between the empty patient and the empty date; the comma before the rate is added
        // below in both cases.
        row += ',';
    }
    row += ',' + numberText(rateHz) + ',';
    // The default summary lets the loop below run without an analysis and still put out its
    // commas.
    const BeatSummary summary = analysis ? analysis->summary : BeatSummary{};
    if (analysis)
        row += std::to_string(summary.accepted) + ',' + std::to_string(summary.beats);
    else
        row += ',';
    std::vector<std::string> reasons;
    std::vector<std::string> implausible;
    for (const auto& [name, value] : summaryValues(summary)) {
        row += ',' + number(name, value->value);
        if (hasSpread(name))
            row += ',' + number(name, value->sd);
        // Explained only when there was an analysis, since the default summary's values were never
        // computed.
        if (analysis && !value->value && value->reason)
            reasons.push_back(std::string(name) + ": " + englishText(*value->reason));
        if (value->implausible)
            implausible.push_back(std::string(name) + ": " + englishText(*value->implausible));
    }
    // The comma is added with or without an analysis, so the last two fields stay under their
    // headings.
    for (const CalibrationColumn& column : kCalibrationColumns) {
        row += ',';
        if (analysis)
            row += number(column.name, column.value(analysis->calibration));
    }
    // Two reasons become one quoted field, in the form "name: text; name: text".
    return row + ',' + csvQuoted(joinedText(reasons, "; ")) + ',' +
           csvQuoted(joinedText(implausible, "; ")) + '\n';
}

}  // namespace examview
