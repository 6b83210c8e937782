/*
 * Reads the command line with CLI11 into options for the window, or into a text to print and an
 * exit status when parsing ends in a ParseError, as it does for --help and --version. The
 * calibration options outlive the call, shared by the two functions put in the result, which look
 * up an examination's calibration and sheet rate later, when its path is known.
 */
#include "examreview_app/review_options.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <sstream>
#include <vector>

#include "examview/version.h"
#include "options/b_rule_option.h"
#include "options/calibration_options.h"
#include "options/rate_option.h"
#include "options/usage_errors.h"

namespace examview {

ReviewCommandLine parseReviewCommandLine(int argc, const char* const* argv, bool qtOptionsIn) {
    CLI::App app{"examreview: the beats of an examination in a window, to check and correct"};
    app.name("examreview");
    app.set_version_flag("--version", std::string("examreview ") + kVersion);
    app.allow_extras(qtOptionsIn);
    ReviewCommandLine result;
    std::vector<std::string> files;
    double rateHz = 0;
    const auto calibration = std::make_shared<CalibrationOptions>();
    app.add_option("FILE", files, "The examination file to open")->expected(0, 1);
    // The window asks for the rate when it is not given.
    CLI::Option* rate = addRateOption(app, rateHz)->required(false);
    addBRuleOption(app, result.options.beat);
    calibration->addTo(app);
    // Runs within app.parse, once `files` is filled, so a ParseError thrown here is answered like
    // any other.
    app.callback([&] { calibration->resolve(files); });
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        std::ostringstream out;
        // Both streams are the same one, so help and errors alike end up in `output`.
        result.exitStatus = answerParseError(app, error, argc, argv, out, out);
        result.output = out.str();
        return result;
    }
    if (!files.empty()) {
        result.options.file = files.front();
    }
    // The count tells a rate that was given from the initial 0.
    if (rate->count() > 0) {
        result.options.rateHz = rateHz;
    }
    result.options.calibrationOf = [calibration](const std::string& file) {
        return calibration->forInput(file);
    };
    result.options.sheetRateOf = [calibration](const std::string& file) {
        return calibration->rateOfInput(file);
    };
    return result;
}

}  // namespace examview
