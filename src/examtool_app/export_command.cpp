#include <memory>

#include "examtool_app/batch.h"
#include "examtool_app/corrections_option.h"
#include "examtool_app/output_refusals.h"
#include "examtool_app/tool_commands.h"
#include "export/export_files.h"
#include "export/export_options.h"
#include "export/wfdb_export.h"
#include "jobs/export_job.h"
#include "options/b_rule_option.h"
#include "options/calibration_options.h"
#include "options/rate_option.h"

namespace examview {

namespace {

// A format of the export (exportFormats(), in its order) on the command line: chosen with its
// file, or alone with --output-dir.
struct FormatOption {
    const char* option;
    const char* help;
    const char* extension;
    bool toStdout;
    // The name it gives its output in --output-dir, from the input's (nullptr: that name).
    std::string (*nameOf)(const std::string& name);
    CLI::Option* chosen = nullptr;
    std::string path;

    bool isChosen() const { return chosen->count() > 0; }
};

struct ExportOptions {
    BatchOptions batch;
    ExportSettings settings;
    bool windowMarkers = false;  // the window's R, M and Z, as "window R", "window M", "window Z"
    CorrectionsOption corrections;
    std::vector<std::string> labels;
    std::vector<std::string> units;
    std::vector<std::string> gains;
    // In --output-dir, a WFDB record is named after its input in the characters a record name
    // holds; its signal file ends in .dat like an examination, hence "_wfdb" after the name.
    std::vector<FormatOption> formats{
        {"--edf", "The EDF+ file to write", ".edf", false, nullptr, nullptr, {}},
        {"--wfdb",
         "The WFDB record to write: OUT.hea, OUT.dat and OUT.atr",
         "_wfdb",
         false,
         wfdbRecordName,
         nullptr,
         {}},
        {"--csv",
         "The CSV to write (its annotations beside it, -markers.csv); - is standard output, "
         "without the annotations",
         ".csv",
         true,
         nullptr,
         nullptr,
         {}}};
};

void checkFormat(const ExportOptions& options, const FormatOption& format) {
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

// The path of every format for file `index`: "" for those not chosen.
std::vector<std::string> formatPaths(const ExportOptions& options, std::size_t index) {
    std::vector<std::string> paths;
    for (const FormatOption& format : options.formats) {
        paths.push_back(format.isChosen() ? outputPath(options.batch, index, format.extension,
                                                       format.path, format.nameOf)
                                          : std::string());
    }
    return paths;
}

// The files of every chosen format for file `index`, each with its format's option.
std::vector<NamedOutput> namedOutputs(const ExportOptions& options, std::size_t index) {
    std::vector<std::string> sources;
    for (const FormatOption& format : options.formats) {
        sources.push_back(format.option);
    }
    return exportOutputs(formatPaths(options, index), sources);
}

// Refuses before anything is written an output of a file that is a file of the run or another
// output of that file; the outputs of two files that meet are that file's error.
void refuseExportClashes(const ExportOptions& options) {
    std::vector<std::vector<NamedOutput>> sets;
    for (std::size_t index = 0; index < options.batch.files.size(); ++index) {
        try {
            sets.push_back(namedOutputs(options, index));
        } catch (const std::exception&) {
            // Said as that file's error when the batch runs.
        }
    }
    refuseOutputClashes(options.batch, runSheets(options.corrections), sets);
}

FileOutcome exportFile(const ExportOptions& options, const InputFiles& inputs, std::size_t index) {
    ExportFiles files(inputs, formatPaths(options, index));
    ExportOutcome exported;
    exportJob(JobInput::atPath(options.batch.files[index]),
              ExportRequest{options.settings, options.windowMarkers, options.corrections.choice()},
              files, exported);
    FileOutcome outcome;
    outcome.warnings = exported.warningTexts(commandLineText);
    outcome.error = exported.refusal();
    return outcome;
}

int exportFiles(const ExportOptions& options) {
    const InputFiles inputs(options.batch.files);
    BatchWork work;
    work.outputsOf = [&](std::size_t index) {
        std::vector<std::string> outputs;
        for (const NamedOutput& output : namedOutputs(options, index)) {
            outputs.push_back(output.path);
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
    CLI::App* command =
        app.add_subcommand("export", "The samples and the annotations as EDF+, WFDB and CSV");
    addInputOptions(*command, options->batch);
    addRateOption(*command, options->settings.rateHz);
    command->add_option("--output-dir", options->batch.outputDir,
                        "The folder for the exports of many files, each named after its input");
    CLI::Option_group* formats =
        command->add_option_group("format", "One or more of (with --output-dir they take no file)");
    for (FormatOption& format : options->formats) {
        format.chosen =
            formats->add_option(format.option, format.path, format.help)->expected(0, 1);
    }
    formats->require_option(1, 0);
    const auto channelSetting = [](ChannelSettingKind kind) {
        return CLI::Validator(
            [kind](std::string& setting) { return channelSettingError(setting, kind); },
            kind == ChannelSettingKind::Gain ? "N=VALUE" : "N=TEXT");
    };
    command
        ->add_option("--label", options->labels, "The label of channel N (default \"Channel N\")")
        ->check(channelSetting(ChannelSettingKind::Label));
    command
        ->add_option("--unit", options->units,
                     "The physical unit of channel N (default: counts), as EDF+ writes it: "
                     "µV and μV are uV, Ω Ohm, ° deg, мкВ uV, кОм kOhm")
        ->check(channelSetting(ChannelSettingKind::Unit));
    command->add_option("--gain", options->gains, "Units per count of channel N (default 1)")
        ->check(channelSetting(ChannelSettingKind::Gain));
    addBRuleOption(*command, options->settings.beat);
    command->add_flag("--window-markers", options->windowMarkers,
                      "Also the window's R, M and Z markers (samples 1 to 1001)");
    options->corrections.addTo(*command);
    command->callback([options, &run] {
        options->corrections.check(options->batch);
        options->settings.channels =
            exportChannelsOf(options->labels, options->units, options->gains);
        for (const FormatOption& format : options->formats) {
            checkFormat(*options, format);
        }
        refuseExportClashes(*options);
        run = [options] { return exportFiles(*options); };
    });
}

}  // namespace examview
