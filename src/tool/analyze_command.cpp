#include <unistd.h>

#include <memory>
#include <optional>

#include "analysis/exam_analysis.h"
#include "tool/analysis_json.h"
#include "tool/batch.h"
#include "tool/output_writes.h"
#include "tool/staged_outputs.h"
#include "tool/tool_commands.h"

namespace examview {

namespace {

// Where the JSON lines go: standard output as they come, each line in one write, or a file put
// in place when every line is in it.
class JsonLines {
  public:
    JsonLines(const BatchOptions& options, const InputFiles& inputs) {
        if (!options.output.empty() && options.output != "-") {
            m_outputs.emplace(inputs);
            m_file.emplace(m_outputs->stage(options.output), options.output);
        }
    }

    void write(const std::string& line) {
        if (m_file) {
            m_file->write(line);
        } else if (m_error.empty()) {
            if (const int error = writeAll(STDOUT_FILENO, line)) {
                m_error = "cannot write standard output: " + systemReason(error);
            }
        }
    }

    // Returns the error that kept the lines from their output, or nothing.
    std::string finish() {
        if (m_file) {
            m_file->close();
            m_outputs->commit();
        }
        return m_error;
    }

  private:
    std::optional<StagedOutputs> m_outputs;
    std::optional<FileWriter> m_file;
    std::string m_error;
};

int analyzeFiles(const BatchOptions& options) {
    try {
        const InputFiles inputs(options.output.empty() ? std::vector<std::string>{}
                                                       : options.files);
        JsonLines lines(options, inputs);
        BatchWork work;
        work.run = [&](std::size_t index, const std::vector<std::string>&) {
            const ExamAnalysis analysis = analyzeExamFile(options.files[index]);
            return FileOutcome{analysisJsonLine(analysis), analysis.error.value_or("")};
        };
        std::string writeError;
        work.handOn = [&](const std::string& line) {
            try {
                lines.write(line);
            } catch (const std::exception& error) {
                if (writeError.empty()) {
                    writeError = error.what();
                }
            }
        };
        const int status = runBatch(options, work);
        if (writeError.empty()) {
            writeError = lines.finish();
        }
        if (!writeError.empty()) {
            (void)writeAll(STDERR_FILENO, "examtool: " + writeError + '\n');
            return 1;
        }
        return status;
    } catch (const std::exception& error) {
        (void)writeAll(STDERR_FILENO, "examtool: " + std::string(error.what()) + '\n');
        return 1;
    }
}

}  // namespace

void addAnalyzeCommand(CLI::App& app, std::function<int()>& run) {
    const auto options = std::make_shared<BatchOptions>();
    CLI::App* command =
        app.add_subcommand("analyze", "One JSON line per file: header, stacking, markers");
    addInputOptions(*command, *options);
    command->add_option("-o,--output", options->output,
                        "The JSON Lines file to write (default: standard output)");
    command->callback([options, &run] { run = [options] { return analyzeFiles(*options); }; });
}

}  // namespace examview
