/*
 * Runs the beats command over a batch: each file is analysed by beatsJob and becomes one JSON
 * line, plus rows for up to two CSV files when they are asked for. The work is split in two. The
 * run step does the analysis and formats the text, several files at once; the handOn step writes
 * that text in the order the files were given. Rows pass from one to the other through vectors
 * indexed by file. The outputs are finished after the batch, and parsing only prepares the call
 * that starts it all.
 */
#include <memory>
#include <optional>

#include "beats/beat_analysis.h"
#include "beats/beat_columns.h"
#include "beats/beats_json.h"
#include "beats/value_rounding.h"
#include "examtool_app/batch.h"
#include "examtool_app/corrections_option.h"
#include "examtool_app/csv_output.h"
#include "examtool_app/json_lines.h"
#include "examtool_app/output_refusals.h"
#include "examtool_app/summary_csv.h"
#include "examtool_app/tool_commands.h"
#include "export/csv_export.h"
#include "jobs/beats_job.h"
#include "numeric/number_text.h"
#include "options/b_rule_option.h"
#include "options/calibration_options.h"
#include "options/rate_option.h"
#include "options/tell_error.h"
#include "output/output_writes.h"
#include "output/staged_outputs.h"

namespace examview {

namespace {

struct BeatsOptions {
    BatchOptions batch;
    double rateHz = 0;
    CalibrationOptions calibration;
    BeatOptions beat;
    CorrectionsOption corrections;
    std::string csv;
    std::string summaryCsv;
};

// The CSV's first line: the file's name, then the beats table's columns.
std::string csvHeader() {
    std::string header = "file";
    // The header and csvRows() walk the same beatColumns(), so names and cells stay aligned when a
    // column is added there.
    for (const BeatColumn& column : beatColumns()) {
        header += ',';
        header += column.name;
    }
    return header + '\n';
}

// Appends the cell by the type it holds. A cell that holds none of the four types adds nothing,
// which leaves an empty field between its commas: "1,,3".
void appendCell(std::string& out, const BeatCell& cell) {
    if (const auto* flag = std::get_if<bool>(&cell)) {
        out += *flag ? "true" : "false";
    } else if (const auto* text = std::get_if<std::string>(&cell)) {
        out += csvQuoted(*text);
    } else if (const auto* integer = std::get_if<long long>(&cell)) {
        appendInteger(out, *integer);
    } else if (const auto* real = std::get_if<double>(&cell)) {
        out += numberText(*real);
    }
}

// One row per beat, each starting with the file's name, quoted once for all rows. An analysis
// without beats gives an empty string, so the file then has no row in this CSV.
std::string csvRows(const std::string& file, const BeatAnalysis& analysis) {
    const std::string name = csvQuoted(file);
    std::string rows;
    for (const Beat& beat : analysis.beats) {
        rows += name;
        for (const BeatColumn& column : beatColumns()) {
            rows += ',';
            appendCell(rows, column.cell(beat));
        }
        rows += '\n';
    }
    return rows;
}

int beatsFiles(const BeatsOptions& options) {
    const std::vector<std::string>& files = options.batch.files;
    // The inputs by identity keep the output files off them; standard output needs none of it,
    // and the inputs, however many, are not looked up one by one before the first begins.
    const std::string& output = options.batch.output;
    const bool writesFiles =
        (!output.empty() && output != "-") || !options.csv.empty() || !options.summaryCsv.empty();
    const InputFiles inputs(writesFiles ? files : std::vector<std::string>());
    JsonLines lines(options.batch, inputs);
    CsvOutput beatsCsv(inputs, options.csv, csvHeader());
    CsvOutput summaryCsv(inputs, options.summaryCsv, summaryCsvHeader());
    // Each file's rows wait here only until its turn to be handed on.
    std::vector<std::string> beatRows(beatsCsv.wanted() ? files.size() : 0);
    // Both vectors have their full size before the batch starts: jobs that run at the same time
    // each fill their own element, and no element moves. An unwanted CSV leaves its vector empty,
    // so every access must first ask wanted().
    std::vector<std::string> summaryRows(summaryCsv.wanted() ? files.size() : 0);
    BatchWork work;
    work.run = [&](std::size_t index, const std::vector<std::string>&) {
        FileOptions fileOptions{options.calibration.rateOfFile(index),
                                options.calibration.forFile(index), options.beat,
                                options.corrections.choice()};
        // Declared outside the try, so that what beatsJob filled in before it threw, such as the
        // record or warnings, still reaches the outputs below.
        BeatsOutcome beats;
        std::optional<std::string> error;
        try {
            beatsJob(JobInput::atPath(files[index]), fileOptions, beats);
            if (beatsCsv.wanted()) {
                beatRows[index] = csvRows(files[index], beats.beats->analysis);
            }
        } catch (const std::bad_alloc&) {
            throw;  // a lack of memory fails the whole file, not one step of it
        } catch (const std::exception& e) {
            error = e.what();
        }
        // Without beats, no corrections were followed.
        CorrectedBeats corrected = beats.beats ? std::move(*beats.beats) : CorrectedBeats();
        std::optional<BeatAnalysis> analysis;
        if (beats.beats) {
            // Only the analysis is moved out; the corrections file and warnings in corrected are
            // still needed for the JSON line.
            analysis = std::move(corrected.analysis);
        }
        if (summaryCsv.wanted()) {
            const std::optional<ExamRecord> record =
                beats.record ? std::optional<ExamRecord>(*beats.record) : std::nullopt;
            summaryRows[index] = summaryCsvRow(files[index], record, fileOptions.rateHz, analysis,
                                               error.value_or(""));
        }
        // An error goes two ways: into the JSON line, and into the outcome, where it makes the
        // file count as failed. The warnings of the corrections go into the line, while those of
        // the job are set on the outcome below and reach stderr.
        FileOutcome outcome{beatsJsonLine(files[index], fileOptions.rateHz, analysis, error,
                                          corrected.correctionsFile, corrected.warnings),
                            error.value_or("")};
        outcome.warnings = beats.warnings.texts(commandLineText);
        return outcome;
    };
    work.handOn = [&](std::size_t index, const std::string& line) {
        lines.write(line);
        if (beatsCsv.wanted()) {
            beatsCsv.write(beatRows[index]);
            // Swapping with a temporary frees the memory of the rows; clear() would keep the
            // capacity of every finished file until the batch ends.
            std::string().swap(beatRows[index]);
        }
        if (summaryCsv.wanted()) {
            summaryCsv.write(summaryRows[index]);
            std::string().swap(summaryRows[index]);
        }
    };
    const int status = runBatch(options.batch, work);
    // A CSV whose writing failed throws here, before lines.finish() puts the file of -o in place.
    // A failure of the JSON lines is returned as text instead, and makes the status 1 even when
    // every file succeeded.
    beatsCsv.finish();
    summaryCsv.finish();
    if (const std::string error = lines.finish(); !error.empty()) {
        tellError(error);
        return 1;
    }
    return status;
}

}  // namespace

// The parser keeps references to the fields of the options, and both lambdas below hold the shared
// pointer, so the options outlive this function until the batch has run.
void addBeatsCommand(CLI::App& app, std::function<int()>& run) {
    const auto options = std::make_shared<BeatsOptions>();
    CLI::App* command = app.add_subcommand(
        "beats", "One JSON line per file: every beat's R, B, C, X, intervals and the summary");
    addInputOptions(*command, options->batch);
    // The calibration sheet may give the rates in its place (CalibrationOptions::takeRate).
    CLI::Option* rate = addRateOption(*command, options->rateHz)->required(false);
    command->add_option("-o,--output", options->batch.output,
                        "The JSON Lines file to write (default: standard output)");
    options->calibration.addTo(*command);
    addBRuleOption(*command, options->beat);
    options->corrections.addTo(*command);
    // A validator accepts with an empty string; other text is the error the user sees.
    const CLI::Validator notStandardOutput(
        [](std::string& name) -> std::string {
            return name == "-" ? "the CSV cannot go to standard output, which holds the JSON lines"
                               : std::string();
        },
        "OUT.csv");
    command
        ->add_option("--csv", options->csv, "Also one row per beat of every file in this CSV file")
        ->check(notStandardOutput);
    command
        ->add_option("--summary-csv", options->summaryCsv,
                     "Also one row per file, its summary and calibration, in this CSV file")
        ->check(notStandardOutput);
    // Called while the line is parsed, so a validation error thrown here is answered as a usage
    // error. The sheet is resolved before takeRate(), which may need its rates, and the clashes
    // are refused before any output is opened.
    command->callback([options, rate, &run] {
        options->corrections.check(options->batch);
        options->calibration.resolve(options->batch.files);
        options->calibration.takeRate(*rate, options->rateHz);
        refuseOutputClashes(options->batch, runSheets(options->corrections, &options->calibration),
                            {{{options->batch.output, "--output"},
                              {options->csv, "--csv"},
                              {options->summaryCsv, "--summary-csv"}}});
        options->calibration.tellMissing();
        run = [options] { return beatsFiles(*options); };
    });
}

}  // namespace examview
