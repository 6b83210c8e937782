#pragma once

#include <CLI/CLI.hpp>
#include <functional>

namespace examview {

// Each command of examtool adds itself to the command line; once the line is parsed, the
// command that was chosen leaves in `run` what runs it, which returns the exit status: 0 when
// every file succeeded, 1 when any reported an error (one line each on stderr).

// One JSON line per file, as a freshly opened window shows it after Data and Place.
void addAnalyzeCommand(CLI::App& app, std::function<int()>& run);

// The picture of the window after Data (and Place unless --no-markers), as a PNG.
void addRenderCommand(CLI::App& app, std::function<int()>& run);

// The one-page report as an A4 PDF.
void addReportCommand(CLI::App& app, std::function<int()>& run);

// The samples and markers as EDF+ or CSV.
void addExportCommand(CLI::App& app, std::function<int()>& run);

// The whole-record beat analysis, one JSON line per file (and a CSV of the beats).
void addBeatsCommand(CLI::App& app, std::function<int()>& run);

// The beat analysis of each file on one page, an A4 landscape PDF or a PNG.
void addReviewCommand(CLI::App& app, std::function<int()>& run);

// Each person's conditions against a baseline, from a sheet of files.
void addReactivityCommand(CLI::App& app, std::function<int()>& run);

}  // namespace examview
