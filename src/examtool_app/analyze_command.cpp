/*
 * Sets up the "analyze" subcommand, which turns each examination into one JSON line. Parsing only
 * checks the output and stores the work in `run`; analyzeFiles does it when `run` is called, with
 * runBatch handing the lines on in the order of the files.
 */
#include <memory>

#include "analysis/analysis_json.h"
#include "examtool_app/batch.h"
#include "examtool_app/json_lines.h"
#include "examtool_app/output_refusals.h"
#include "examtool_app/tool_commands.h"
#include "jobs/analyze_job.h"
#include "options/tell_error.h"

namespace examview {

namespace {

int analyzeFiles(const BatchOptions& options) {
    const InputFiles inputs(options.output.empty() ? std::vector<std::string>{} : options.files);
    JsonLines lines(options, inputs);
    BatchWork work;
    work.run = [&](std::size_t index, const std::vector<std::string>&) {
        const ExamAnalysis analysis = analyzeJob(JobInput::atPath(options.files[index]));
        // A failed analysis gives both its line and its error, so it is written and still counted
        // as failed.
        return FileOutcome{analysisJsonLine(analysis), analysis.error.value_or("")};
    };
    work.handOn = [&](std::size_t, const std::string& line) { lines.write(line); };
    const int status = runBatch(options, work);
    // An error in finishing the output gives 1 even when each file succeeded.
    if (const std::string error = lines.finish(); !error.empty()) {
        tellError(error);
        return 1;
    }
    return status;
}

}  // namespace

void addAnalyzeCommand(CLI::App& app, std::function<int()>& run) {
    const auto options = std::make_shared<BatchOptions>();
    CLI::App* command =
        app.add_subcommand("analyze", "One JSON line per file: header, stacking, markers");
    addInputOptions(*command, *options);
    command->add_option("-o,--output", options->output,
                        "The JSON Lines file to write (default: standard output)");
    command->callback([options, &run] {
        refuseOutputClashes(*options, {}, {{{options->output, "--output"}}});
        run = [options] { return analyzeFiles(*options); };
    });
}

}  // namespace examview
