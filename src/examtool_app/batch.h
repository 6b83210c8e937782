#pragma once

#include <CLI/CLI.hpp>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace examview {

// What every command takes: its input files ("-": standard input), where its outputs go, and
// how many files run at once.
struct BatchOptions {
    std::vector<std::string> files;
    std::string output;     // -o: the one output of one file ("-": standard output)
    std::string outputDir;  // --output-dir: each output named after its input
    unsigned jobs = 0;      // 0: one per core of the machine
};

void addInputOptions(CLI::App& command, BatchOptions& options);
void addOutputOptions(CLI::App& command, BatchOptions& options, const std::string& what);

// Throws CLI::ValidationError when -o and --output-dir are both given, -o with several files, or
// neither of them while `required`.
void checkOutputChoice(const BatchOptions& options, bool required);

// The output of file `index`: `given` (or -o) as it is, else in --output-dir after the input's
// name (as `nameOf` makes it, when given) with `extension` (".png") in place of its own.
std::string outputPath(const BatchOptions& options, std::size_t index, const std::string& extension,
                       const std::string& given,
                       std::string (*nameOf)(const std::string& name) = nullptr);

// What became of one file: its part of the command's ordered output (analyze's JSON line), its
// error, empty when it succeeded, and what it warns of (said, but no failure).
struct FileOutcome {
    FileOutcome(std::string out = {}, std::string error = {})
        : out(std::move(out)), error(std::move(error)) {}

    std::string out;
    std::string error;
    std::vector<std::string> warnings;
};

struct BatchWork {
    // The names of the outputs of file `index`: files of a batch never share one. May throw.
    std::function<std::vector<std::string>(std::size_t index)> outputsOf;
    // Does file `index`; what it throws is its error.
    std::function<FileOutcome(std::size_t index, const std::vector<std::string>& outputs)> run;
    // Takes the `out` of each file that has one, in the order the files were given.
    std::function<void(std::size_t index, const std::string& out)> handOn;
};

// How many files each job may be ahead of the oldest file whose outcome is not yet handed on: a
// worker that would go further waits, so that memory stays flat however many files there are.
// Enough that the others run on while the job of the oldest file is held off its core for a
// while by other work of the machine, a few milliseconds.
constexpr std::size_t kFilesAheadPerJob = 128;

// How many files run at once: --jobs, else one per core of the machine, never more than the
// files.
unsigned jobsOf(const BatchOptions& options);

// Runs `work` on every file, `jobs` at a time. A file's warnings are lines on stderr
// ("FILE: warning: ..."). A failed file never stops the others: its error is one line on stderr, in
// the order given, and with more than one file a last line says how many succeeded and failed.
// Returns the exit status: 0 when every file succeeded, else 1.
int runBatch(const BatchOptions& options, const BatchWork& work);

class StagedOutputs;

// A batch of a command with one output per file, named by -o, or in --output-dir after its
// input with `extension`: `write` reads file `index` and writes its output to `staged`, which is
// put in place when `write` returns.
using OneOutputWriter = std::function<FileOutcome(std::size_t index, StagedOutputs& outputs,
                                                  const std::string& staged)>;
int runWithOneOutput(const BatchOptions& options, const std::string& extension,
                     const OneOutputWriter& write);

}  // namespace examview
