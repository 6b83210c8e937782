// examtool: the analysis of the window for many examination files, from the command line.

#include <malloc.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <functional>
#include <iostream>
#include <new>
#include <system_error>

#include "examtool_app/address_room.h"
#include "examtool_app/command_names.h"
#include "examtool_app/tool_commands.h"
#include "examview/version.h"
#include "options/tell_error.h"
#include "options/usage_errors.h"
#include "output/staging_cleanup.h"
#include "output/standard_streams.h"

namespace {

int runTool(int argc, char** argv) {
    if (!examview::openClosedStandardStreams()) {
        return 1;
    }
    try {
        examview::startStagingCleanup();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        // The clean-up's thread: a stack that cannot be had is a lack of memory.
        const auto* thread = dynamic_cast<const std::system_error*>(&error);
        if (thread != nullptr && examview::lacksRoomForThread(*thread)) {
            throw std::bad_alloc();
        }
        examview::tellError(std::string("cannot start: ") + error.what());
        return 1;
    }
    // Past a file size limit, a write fails with its reason instead of ending the tool.
    std::signal(SIGXFSZ, SIG_IGN);
    // Each file's analysis takes and frees the same few hundred kilobytes: kept for the next file
    // instead of given back to the system at every free and taken again, with its pages cleared,
    // at the next file's first allocation.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);

    CLI::App app{"examtool: the analysis, pictures, reports and exports of examination files"};
    app.name("examtool");
    app.set_version_flag("--version", std::string("examtool ") + examview::kVersion);
    app.require_subcommand(1);
    std::function<int()> run;
    examview::addAnalyzeCommand(app, run);
    examview::addRenderCommand(app, run);
    examview::addReportCommand(app, run);
    examview::addExportCommand(app, run);
    examview::addBeatsCommand(app, run);
    examview::addReviewCommand(app, run);
    examview::addReactivityCommand(app, run);
    if (const auto status = examview::answerWithoutCommand(app, argc, argv)) {
        return *status;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return examview::answerParseError(app, error, argc, argv, std::cout, std::cerr);
    }
    try {
        return run();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        // An error of the command as a whole, not of one of its files.
        examview::tellError(error.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Memory can run out anywhere, from the options' parsing to the last output: the run ends
    // with the one message.
    try {
        return runTool(argc, argv);
    } catch (const std::bad_alloc&) {
        examview::tellError("out of memory");
        return 1;
    }
}
