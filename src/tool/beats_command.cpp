#include "tool/beats_command.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "exam/exam_file.h"
#include "tool/beats_json.h"
#include "tool/calibration_options.h"
#include "tool/output_file.h"
#include "tool/rate_option.h"
#include "tool/tool_commands.h"

namespace examview {

namespace {

constexpr const char* kCsvHeader =
    "file,r,b,b_tangent,c,x,rr_ms,hr_bpm,pep_ms,lvet_ms,dzdt_max,dzdt_max_ohm_s,accepted,reasons";

// A field quoted for a spreadsheet: in double quotes, a quote doubled.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        out += ch;
        if (ch == '"')
            out += '"';
    }
    return out + '"';
}

template <typename T>
std::string cell(const std::optional<T>& value) {
    if (!value)
        return {};
    std::ostringstream out;
    out.precision(10);
    out << *value;
    return out.str();
}

void writeCsvRows(std::ostream& out, const std::string& file, const BeatAnalysis& analysis) {
    for (const Beat& beat : analysis.beats) {
        std::string reasons;
        for (const std::string& reason : beat.reasons) {
            reasons += (reasons.empty() ? "" : "; ") + reason;
        }
        out << quoted(file) << ',' << cell(beat.r) << ',' << cell(beat.b) << ','
            << cell(beat.bTangent) << ',' << cell(beat.c) << ',' << cell(beat.x) << ','
            << cell(beat.rrMs) << ',' << cell(beat.hrBpm) << ',' << cell(beat.pepMs) << ','
            << cell(beat.lvetMs) << ',' << cell(beat.dzdtMax) << ',' << cell(beat.dzdtMaxOhmPerS)
            << ',' << (beat.accepted ? "true" : "false") << ',' << quoted(reasons) << '\n';
    }
}

}  // namespace

int beatsCommand(const std::vector<std::string>& files, double rateHz,
                 const Calibration& calibration, const std::string& csv) {
    std::ofstream csvOut;
    if (!csv.empty()) {
        try {
            for (const std::string& file : files)
                refuseInputAsOutput(file, csv);
        } catch (const std::exception& error) {
            std::cerr << "examtool: " << error.what() << '\n';
            return 1;
        }
        csvOut.open(csv, std::ios::binary | std::ios::trunc);
        csvOut << kCsvHeader << '\n';
    }
    int status = 0;
    for (const std::string& file : files) {
        std::optional<BeatAnalysis> analysis;
        std::optional<std::string> error;
        try {
            analysis = analyzeBeats(readExamFile(file), rateHz, calibration);
        } catch (const std::exception& e) {
            error = e.what();
            std::cerr << "examtool: " << file << ": " << *error << '\n';
            status = 1;
        }
        std::cout << beatsJson(file, rateHz, analysis, error)
                         .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                  << '\n';
        if (analysis && csvOut.is_open())
            writeCsvRows(csvOut, file, *analysis);
    }
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "examtool: cannot write the output\n";
        status = 1;
    }
    if (!csv.empty()) {
        csvOut.close();
        if (!csvOut) {
            std::cerr << "examtool: cannot write " << csv << '\n';
            status = 1;
        }
    }
    return status;
}

void addBeatsCommand(CLI::App& app, std::function<int()>& run) {
    struct BeatsOptions {
        std::vector<std::string> files;
        double rateHz = 0;
        CalibrationOptions calibration;
        std::string csv;
    };
    const auto options = std::make_shared<BeatsOptions>();
    CLI::App* command = app.add_subcommand(
        "beats", "One JSON line per file: every beat's R, B, C, X, intervals and the summary");
    command->add_option("FILE", options->files, "Examination files (.dat)")->required();
    addRateOption(*command, options->rateHz);
    options->calibration.addTo(*command);
    command->add_option("--csv", options->csv, "Also one row per beat of every file in this CSV");
    command->callback([options, &run] {
        run = [options] {
            return beatsCommand(options->files, options->rateHz, options->calibration.given(),
                                options->csv);
        };
    });
}

}  // namespace examview
