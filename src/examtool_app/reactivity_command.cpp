/*
 * Compares each person's conditions with a baseline and writes the result as JSON Lines, and on
 * request as a CSV and a PDF. The command's callback reads the sheet, fills the settings from the
 * parsed options and refuses clashing outputs, then leaves in run a closure over the shared
 * options. reactivityRun later analyses the whole sheet in one job, stages the file outputs and
 * commits them together. A bad sheet or a clash is thus a usage error before any analysis, while a
 * ReactivityError ends the run with status 1 and no output.
 */
#include <unistd.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "canvas/canvas_recording.h"
#include "examtool_app/batch.h"
#include "examtool_app/corrections_option.h"
#include "examtool_app/drawn_command.h"
#include "examtool_app/output_refusals.h"
#include "examtool_app/tool_commands.h"
#include "jobs/reactivity_job.h"
#include "options/b_rule_option.h"
#include "options/calibration_options.h"
#include "options/rate_option.h"
#include "options/tell_error.h"
#include "output/output_error.h"
#include "output/output_writes.h"
#include "output/staged_outputs.h"
#include "qt/painter_canvas.h"
#include "qt/review_output.h"
#include "reactivity/reactivity_json.h"
#include "reactivity_page/reactivity_page.h"

namespace examview {

namespace {

struct ReactivityOptions {
    std::string sheetPath;
    ReactivitySheet sheet;
    BatchOptions batch;  // the sheet's files, -o and --jobs
    ReactivitySettings settings;
    // Means something only when the rate option was given; the callback copies it into settings
    // then.
    double rateHz = 0;
    CalibrationOptions calibration;
    CorrectionsOption corrections;
    std::string csv;
    std::string page;
};

// Every output is written whole before any is put in place, and standard output last.
int reactivityRun(const ReactivityOptions& options) {
    // Copied because options is const here and the number of jobs is still to be filled in from
    // the batch.
    ReactivitySettings settings = options.settings;
    settings.jobs = jobsOf(options.batch);
    ReactivityOutcome outcome;
    try {
        outcome = runReactivity(options.sheet, settings);
    } catch (const ReactivityError& error) {
        // One error can carry several reasons, and each is told on its own.
        for (const std::string& reason : error.reasons())
            tellError(reason);
        return 1;
    }
    for (const std::string& warning : warningLines(outcome, commandLineText))
        tellError(warning);
    const ReactivityResult& result = outcome.result;
    const std::string lines = reactivityJsonLines(result);
    std::set<FileIdentity> read;
    for (const ReactivityRow& row : options.sheet.rows) {
        // A row without an identity adds nothing, and a file that several rows name is kept once.
        if (row.row.identity)
            read.insert(*row.row.identity);
    }
    const InputFiles inputs = InputFiles::found(std::move(read));
    StagedOutputs outputs(inputs);
    const std::string& json = options.batch.output;
    // An empty name and "-" both mean standard output, which waits until after the commit, so only
    // a real path is staged here.
    if (!json.empty() && json != "-")
        outputs.write(outputs.stage(json), lines);
    if (!options.csv.empty())
        outputs.write(outputs.stage(options.csv), reactivityCsv(result));
    if (!options.page.empty()) {
        // A page per person, drawn whole before the PDF is made.
        std::vector<CanvasRecording> pages;
        for (std::size_t p = 0; p < result.persons.size(); ++p) {
            pages.emplace_back(textMeasureOf(reviewFont()));
            drawReactivityPage(pages.back(), a4Landscape(kReviewPdfDotsPerInch), result, p);
        }
        std::vector<const CanvasRecording*> drawn;
        // The pointers are taken once pages is complete: a further emplace_back could move the
        // recordings and leave earlier pointers dangling.
        for (const CanvasRecording& page : pages)
            drawn.push_back(&page);
        writeMade(outputs, outputs.stage(options.page),
                  [&](QIODevice& device) { return writeReviewPdf(drawn, device); });
    }
    // An exception thrown above skips this call, so a failure in the PDF also keeps the JSON and
    // CSV files from being put in place.
    outputs.commit();
    if (json.empty() || json == "-") {
        // writeAll gives zero on success and otherwise the error code for the message. The CSV and
        // the PDF are already in place by now and stay there although the status is 1.
        if (const int error = writeAll(STDOUT_FILENO, lines)) {
            tellError(OutputError::cannotWriteStandardOutput(error).what());
            return 1;
        }
    }
    return 0;
}

}  // namespace

void addReactivityCommand(CLI::App& app, std::function<int()>& run) {
    // CLI11 writes into these options while parsing, after this function has returned, so the
    // callback and the closure in run each hold a share of them.
    const auto options = std::make_shared<ReactivityOptions>();
    CLI::App* command = app.add_subcommand(
        "reactivity",
        "Each person's conditions against a baseline: the pooled beats of the files of a sheet, "
        "the changes and their 95 % intervals (one JSON line per person)");
    command
        ->add_option("SHEET", options->sheetPath,
                     "A CSV sheet, a row per file: file, person, condition, and any of the "
                     "calibration sheet's columns")
        ->required();
    command
        ->add_option("--baseline", options->settings.baseline,
                     "The condition every other is compared with (rest)")
        ->required();
    CLI::Option* rate = addRateOption(*command, options->rateHz)->required(false);
    command->add_option("-o,--output", options->batch.output,
                        "The JSON Lines file to write (default: standard output)");
    command
        ->add_option("--csv", options->csv,
                     "Also a row per person and condition, with the changes, in this CSV file")
        ->check(CLI::Validator(
            [](std::string& name) -> std::string {
                // A CLI11 validator accepts a name by returning an empty string; any other text is
                // the error shown.
                return name == "-" ? "the CSV cannot go to standard output" : std::string();
            },
            "OUT.csv"));
    command
        ->add_option("-j,--jobs", options->batch.jobs,
                     "Files analysed at once (default: the machine's cores)")
        ->check(CLI::Range(1u, 4096u));
    command
        ->add_option("--page", options->page,
                     "Also a page per person in this PDF: the conditions' averaged beats, the "
                     "values and changes, PEP and the heart rate beat by beat")
        ->check(CLI::Validator(
            [](std::string& name) -> std::string {
                return name == "-" ? "the page cannot go to standard output" : std::string();
            },
            "PAGE.pdf"));
    // Has to come before the removal below: addTo is what registers --calibration, and get_option
    // throws for a name it does not know.
    options->calibration.addTo(*command);
    // The sheet's own columns calibrate its files: a second sheet would only contradict it.
    command->remove_option(command->get_option("--calibration"));
    addBRuleOption(*command, options->settings.beat);
    options->corrections.addTo(*command);
    command->callback([options, rate, &run] {
        ReactivityOptions& o = *options;
        try {
            // Read before the other steps, because the list of files, and with it the corrections
            // check and the clash check, comes from the rows.
            o.sheet = readReactivitySheet(o.sheetPath, o.calibration.sheetEncoding());
        } catch (const CalibrationSheetError& error) {
            throw CLI::ValidationError("SHEET", error.what());
        }
        o.batch.files = filesOf(o.sheet);
        o.corrections.check(o.batch);
        // With --calibration removed there is no second sheet to match to the files, so no files
        // are passed and one calibration goes into the settings of the whole run.
        o.calibration.resolve({});
        o.settings.calibration = o.calibration.forInput("");
        o.settings.corrections = o.corrections.choice();
        // Without the option settings.rateHz keeps its own default; copying regardless would put
        // the 0 of ReactivityOptions there.
        if (rate->count() > 0)
            o.settings.rateHz = o.rateHz;
        // The three outputs form one set, so they may not name the same file as each other either:
        // -o out.csv with --csv out.csv is refused.
        refuseOutputClashes(o.batch,
                            {{o.sheetPath, "the reactivity sheet"},
                             {o.corrections.file(), "the corrections file of --corrections"}},
                            {{{o.batch.output, "--output"}, {o.csv, "--csv"}, {o.page, "--page"}}});
        // Only the PDF draws, so a run without --page does not go through withDrawingReady.
        if (o.page.empty()) {
            run = [options] { return reactivityRun(*options); };
        } else {
            run = [options] { return withDrawingReady([&] { return reactivityRun(*options); }); };
        }
    });
}

}  // namespace examview
