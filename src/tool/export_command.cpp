#include <cerrno>
#include <memory>

#include "analysis/exam_analysis.h"
#include "export/csv_export.h"
#include "export/edf_export.h"
#include "export/export_error.h"
#include "tool/batch.h"
#include "tool/output_writes.h"
#include "tool/rate_option.h"
#include "tool/staged_outputs.h"
#include "tool/tool_commands.h"

namespace examview {

namespace {

// A format of the export: chosen with its file, or alone with --output-dir.
struct ExportFormat {
    const char* option;
    const char* extension;
    CLI::Option* chosen = nullptr;
    std::string path;

    bool isChosen() const { return chosen->count() > 0; }
};

struct ExportOptions {
    BatchOptions batch;
    double rateHz = 0;
    ExportFormat edf{"--edf", ".edf", nullptr, {}};
    ExportFormat csv{"--csv", ".csv", nullptr, {}};
};

void checkFormat(const ExportOptions& options, const ExportFormat& format, bool toStdout) {
    if (!format.isChosen()) {
        return;
    }
    const std::string option = format.option;
    if (!options.batch.outputDir.empty()) {
        if (!format.path.empty()) {
            throw CLI::ValidationError(option + " takes no file with --output-dir");
        }
    } else if (options.batch.files.size() > 1) {
        throw CLI::ValidationError("several files need --output-dir");
    } else if (format.path.empty()) {
        throw CLI::ValidationError(option + " needs the file to write (or --output-dir)");
    } else if (format.path == "-" && !toStdout) {
        throw CLI::ValidationError(option + " cannot write to standard output");
    }
}

// A writer's failure told with the output's own name and, for a failed write, the system's
// reason, which the writers leave in errno.
std::runtime_error writeFailure(const StagedOutputs& outputs, const std::exception& error,
                                int code) {
    std::string message = outputs.withFinalNames(error.what());
    if (code != 0 && message.rfind("cannot write", 0) == 0) {
        message += ": " + systemReason(code);
    }
    return std::runtime_error(message);
}

FileOutcome exportFile(const ExportOptions& options, const InputFiles& inputs, std::size_t index,
                       const std::vector<std::string>& paths) {
    StagedOutputs outputs(inputs);
    std::vector<std::string> staged;
    for (const std::string& path : paths) {
        staged.push_back(outputs.stage(path));
    }
    const ExamAnalysis analysis = analyzeExamFile(options.batch.files[index]);
    if (!analysis.recordRead) {
        return {"", *analysis.error};
    }
    errno = 0;
    try {
        if (options.edf.isChosen()) {
            exportEdf(analysis, options.rateHz, staged.front());
        } else {
            // With the samples on standard output, their markers have no name beside them.
            exportCsv(analysis, options.rateHz, staged.front());
        }
    } catch (const ExportError& error) {
        throw writeFailure(outputs, error, errno);
    }
    outputs.commit();
    if (analysis.error) {
        return {"", *analysis.error + " (the markers after it are missing)"};
    }
    return {};
}

int exportFiles(const ExportOptions& options) {
    const InputFiles inputs(options.batch.files);
    BatchWork work;
    work.outputsOf = [&](std::size_t index) {
        const ExportFormat& format = options.edf.isChosen() ? options.edf : options.csv;
        const std::string path = outputPath(options.batch, index, format.extension, format.path);
        std::vector<std::string> paths{path};
        if (&format == &options.csv && path != "-") {
            paths.push_back(markersCsvPath(path));
        }
        return paths;
    };
    work.run = [&](std::size_t index, const std::vector<std::string>& paths) {
        return exportFile(options, inputs, index, paths);
    };
    return runBatch(options.batch, work);
}

}  // namespace

void addExportCommand(CLI::App& app, std::function<int()>& run) {
    const auto options = std::make_shared<ExportOptions>();
    CLI::App* command = app.add_subcommand("export", "The samples and the markers as EDF+ or CSV");
    addInputOptions(*command, options->batch);
    addRateOption(*command, options->rateHz);
    command->add_option("--output-dir", options->batch.outputDir,
                        "The folder for the exports of many files, each named after its input");
    CLI::Option_group* format = command->add_option_group("format", "One of");
    options->edf.chosen =
        format->add_option("--edf", options->edf.path, "The EDF+ file to write")->expected(0, 1);
    options->csv.chosen =
        format
            ->add_option("--csv", options->csv.path,
                         "The CSV to write (its markers beside it, -markers.csv); - is "
                         "standard output, without the markers")
            ->expected(0, 1);
    format->require_option(1);
    command->callback([options, &run] {
        checkFormat(*options, options->edf, false);
        checkFormat(*options, options->csv, true);
        run = [options] { return exportFiles(*options); };
    });
}

}  // namespace examview
