/*
 * Draws the beats of each examination on an A4 landscape page and writes it as a PDF or a PNG. The
 * command's callback settles corrections, calibration and rate, then picks one of two ways:
 * several files with -o and no output directory go into one PDF through reviewIntoOnePdf, and
 * otherwise each file gets its own output through reviewFile. Both ways draw with drawnPage, which
 * returns a recording and passes the warnings back through a parameter. The shared ReviewOptions
 * carry the parsed values from the callback to the run.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "canvas/canvas_recording.h"
#include "examtool_app/batch.h"
#include "examtool_app/corrections_option.h"
#include "examtool_app/drawn_command.h"
#include "examtool_app/output_refusals.h"
#include "examtool_app/tool_commands.h"
#include "jobs/review_page_job.h"
#include "options/b_rule_option.h"
#include "options/calibration_options.h"
#include "options/rate_option.h"
#include "output/staged_outputs.h"
#include "qt/painter_canvas.h"
#include "qt/review_output.h"

namespace examview {

namespace {

struct ReviewOptions {
    BatchOptions batch;
    double rateHz = 0;
    CalibrationOptions calibration;
    BeatOptions beat;
    CorrectionsOption corrections;
};

// Ignores the case of ASCII letters in text only, so ending has to be given in lower case: "A.PDF"
// ends with ".pdf", but no text ends with ".PDF".
bool endsWith(const std::string& text, const std::string& ending) {
    // Without this the unsigned subtraction below would wrap around and index far outside a short
    // text.
    if (text.size() < ending.size()) {
        return false;
    }
    for (std::size_t i = 0; i < ending.size(); ++i) {
        // For "a.PNG" and ".png" the first index is 5 - 4 + 0 = 1, the dot.
        const char c = text[text.size() - ending.size() + i];
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != ending[i]) {
            return false;
        }
    }
    return true;
}

// Whether `output` names a page the review can write: .pdf or .png in any case, or "-" (standard
// output, a PDF).
bool isReviewOutputName(const std::string& output) {
    return output == "-" || endsWith(output, ".pdf") || endsWith(output, ".png");
}

// The page of file `index`, drawn whole before anything is written: a review that fails half
// way writes nothing.
CanvasRecording drawnPage(const ReviewOptions& options, std::size_t index, int dotsPerInch,
                          std::vector<std::string>& warnings) {
    // index has to be the file's place in batch.files, since the rate and the calibration are
    // looked up by it as well.
    const std::string& file = options.batch.files[index];
    CanvasRecording drawn(textMeasureOf(reviewFont()));
    BeatsOutcome outcome;
    reviewPageJob(
        drawn, a4Landscape(dotsPerInch), JobInput::atPath(file),
        FileOptions{options.calibration.rateOfFile(index), options.calibration.forFile(index),
                    options.beat, options.corrections.choice()},
        outcome);
    // Replaces whatever warnings held; the job reports them in outcome.
    warnings = outcome.warnings.texts(commandLineText);
    return drawn;
}

// A file's outcome that warns of `warnings`.
FileOutcome outcomeWarnings(std::vector<std::string> warnings) {
    FileOutcome outcome;
    outcome.warnings = std::move(warnings);
    return outcome;
}

// The page is a PNG when its name says so, else a PDF (so is "-", standard output).
FileOutcome reviewFile(const ReviewOptions& options, std::size_t index, StagedOutputs& outputs,
                       const std::string& staged) {
    // The format is chosen by the staged name, so that name has to keep the ending of the output.
    const bool png = endsWith(staged, ".png");
    std::vector<std::string> warnings;
    const CanvasRecording drawn =
        drawnPage(options, index, png ? kReviewPngDotsPerInch : kReviewPdfDotsPerInch, warnings);
    writeMade(outputs, staged, [&](QIODevice& device) {
        // The same dots per inch as the page was drawn for above; with another value the recording
        // would not match the size of the image.
        return png ? writeReviewPng(drawn, a4Landscape(kReviewPngDotsPerInch), device)
                   : writeReviewPdf({&drawn}, device);
    });
    return outcomeWarnings(std::move(warnings));
}

// Several examinations into the one PDF of -o, a page each in the order given; a file that
// fails has no page, and the others are written.
int reviewIntoOnePdf(const ReviewOptions& options) {
    const std::vector<std::string>& files = options.batch.files;
    // One slot per file, made before the batch starts: jobs running at once each fill their own
    // slot and never resize the vector, and the pages keep the order of the files whichever
    // finishes first.
    std::vector<std::optional<CanvasRecording>> pages(files.size());
    BatchWork work;
    work.run = [&, jobs = jobsOf(options.batch)](std::size_t index,
                                                 const std::vector<std::string>&) {
        std::vector<std::string> warnings;
        checkRoomToDraw(jobs);
        pages[index] = drawnPage(options, index, kReviewPdfDotsPerInch, warnings);
        return outcomeWarnings(std::move(warnings));
    };
    // Returned even when a PDF is written below: with the second of three files failing, the PDF
    // holds the first and third pages and the status still tells of the failure.
    const int status = runBatch(options.batch, work);
    std::vector<const CanvasRecording*> drawn;
    for (const std::optional<CanvasRecording>& page : pages) {
        if (page) {
            drawn.push_back(&*page);
        }
    }
    // With no page at all nothing is staged, so a file already at -o is not replaced.
    if (drawn.empty()) {
        return status;
    }
    const InputFiles inputs(files);
    StagedOutputs outputs(inputs);
    const std::string staged = outputs.stage(options.batch.output);
    writeMade(outputs, staged, [&](QIODevice& device) { return writeReviewPdf(drawn, device); });
    outputs.commit();
    return status;
}

}  // namespace

void addReviewCommand(CLI::App& app, std::function<int()>& run) {
    const auto options = std::make_shared<ReviewOptions>();
    CLI::App* command = app.add_subcommand(
        "review",
        "The beats of each examination on a page: an A4 PDF (one for many files, a "
        "page each), or a PNG by -o's name");
    BatchOptions& batch = options->batch;
    addInputOptions(*command, batch);
    addOutputOptions(*command, batch, "The page, OUT.pdf or OUT.png (of one file),");
    // The option exists only once addOutputOptions has run. The check refuses a name such as
    // out.txt while the line is parsed, before the callback.
    command->get_option("--output")
        ->check(CLI::Validator(
            [](std::string& name) -> std::string {
                return isReviewOutputName(name) ? std::string()
                                                : "the output must end in .pdf or .png: " + name;
            },
            "OUT.pdf|OUT.png"));
    // The calibration sheet may give the rates in its place (CalibrationOptions::takeRate).
    CLI::Option* rate = addRateOption(*command, options->rateHz)->required(false);
    options->calibration.addTo(*command);
    addBRuleOption(*command, options->beat);
    options->corrections.addTo(*command);
    command->callback([options, rate, &run] {
        const BatchOptions& batch = options->batch;
        options->corrections.check(batch);
        // Comes before takeRate, because the rate may be given by the calibration sheet instead of
        // the option.
        options->calibration.resolve(batch.files);
        options->calibration.takeRate(*rate, options->rateHz);
        const std::vector<RunSheet> sheets = runSheets(options->corrections, &options->calibration);
        // Two files with -o all.pdf, or with -o -, come here; a single file, or any number with an
        // output directory, goes on below.
        if (batch.files.size() > 1 && !batch.output.empty() && batch.outputDir.empty()) {
            // A PNG holds one picture, so it cannot take a page per file.
            if (endsWith(batch.output, ".png")) {
                throw CLI::ValidationError(
                    "--output: the pages of several files go into one PDF, not a PNG: " +
                    batch.output);
            }
            refuseOutputClashes(batch, sheets, {{{batch.output, "--output"}}});
            run = [options] {
                return withDrawingReady([&] { return reviewIntoOnePdf(*options); });
            };
            return;
        }
        checkOutputChoice(batch, true);
        // The extension has to be the one given to runDrawnOutputs below, or the names checked
        // here would not be the names written.
        refuseOutputClashes(batch, sheets, oneOutputSets(batch, ".pdf"));
        run = [options] {
            return runDrawnOutputs(
                options->batch, ".pdf",
                [&](std::size_t index, StagedOutputs& outputs, const std::string& staged) {
                    return reviewFile(*options, index, outputs, staged);
                });
        };
    });
}

}  // namespace examview
