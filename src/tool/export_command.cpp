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
    const char* help;
    const char* extension;
    bool toStdout;
    // The files the format writes for `path`; its writer is given the first.
    std::vector<std::string> (*filesOf)(const std::string& path);
    void (*write)(const ExamAnalysis& analysis, double rateHz, const std::string& path);
    CLI::Option* chosen = nullptr;
    std::string path;

    bool isChosen() const { return chosen->count() > 0; }
};

std::vector<std::string> edfFiles(const std::string& path) {
    return {path};
}

// With the samples on standard output, their markers have no name beside them.
std::vector<std::string> csvFiles(const std::string& path) {
    if (path == "-") {
        return {path};
    }
    return {path, markersCsvPath(path)};
}

struct ExportOptions {
    BatchOptions batch;
    double rateHz = 0;
    std::vector<ExportFormat> formats{
        {"--edf", "The EDF+ file to write", ".edf", false, edfFiles, exportEdf, nullptr, {}},
        {"--csv",
         "The CSV to write (its markers beside it, -markers.csv); - is standard output, without "
         "the markers",
         ".csv",
         true,
         csvFiles,
         exportCsv,
         nullptr,
         {}}};
};

void checkFormat(const ExportOptions& options, const ExportFormat& format) {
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
    } else if (format.path == "-" && !format.toStdout) {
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

// The files of every chosen format for file `index`.
std::vector<std::vector<std::string>> filesOfFormats(const ExportOptions& options,
                                                     std::size_t index) {
    std::vector<std::vector<std::string>> files;
    for (const ExportFormat& format : options.formats) {
        if (format.isChosen()) {
            files.push_back(
                format.filesOf(outputPath(options.batch, index, format.extension, format.path)));
        }
    }
    return files;
}

FileOutcome exportFile(const ExportOptions& options, const InputFiles& inputs, std::size_t index) {
    StagedOutputs outputs(inputs);
    std::vector<std::string> written;  // the staged file of each chosen format's writer
    for (const std::vector<std::string>& files : filesOfFormats(options, index)) {
        for (const std::string& file : files) {
            const std::string staged = outputs.stage(file);
            if (&file == &files.front()) {
                written.push_back(staged);
            }
        }
    }
    const ExamAnalysis analysis = analyzeExamFile(options.batch.files[index]);
    if (!analysis.recordRead) {
        return {"", *analysis.error};
    }
    auto staged = written.begin();
    for (const ExportFormat& format : options.formats) {
        if (!format.isChosen()) {
            continue;
        }
        errno = 0;
        try {
            format.write(analysis, options.rateHz, *staged++);
        } catch (const ExportError& error) {
            throw writeFailure(outputs, error, errno);
        }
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
        std::vector<std::string> outputs;
        for (const std::vector<std::string>& files : filesOfFormats(options, index)) {
            outputs.insert(outputs.end(), files.begin(), files.end());
        }
        return outputs;
    };
    work.run = [&](std::size_t index, const std::vector<std::string>&) {
        return exportFile(options, inputs, index);
    };
    return runBatch(options.batch, work);
}

}  // namespace

void addExportCommand(CLI::App& app, std::function<int()>& run) {
    const auto options = std::make_shared<ExportOptions>();
    CLI::App* command = app.add_subcommand("export", "The samples and the markers as EDF+ and CSV");
    addInputOptions(*command, options->batch);
    addRateOption(*command, options->rateHz);
    command->add_option("--output-dir", options->batch.outputDir,
                        "The folder for the exports of many files, each named after its input");
    CLI::Option_group* formats =
        command->add_option_group("format", "One or more of (with --output-dir they take no file)");
    for (ExportFormat& format : options->formats) {
        format.chosen =
            formats->add_option(format.option, format.path, format.help)->expected(0, 1);
    }
    formats->require_option(1, 0);
    command->callback([options, &run] {
        for (const ExportFormat& format : options->formats) {
            checkFormat(*options, format);
        }
        run = [options] { return exportFiles(*options); };
    });
}

}  // namespace examview
