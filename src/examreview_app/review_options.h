#pragma once

#include <functional>
#include <optional>
#include <string>

#include "beats/beat_analysis.h"
#include "beats/beat_options.h"

namespace examview {

// What examreview is started with: an examination to open, its sampling rate, and the B rule and
// calibration of `examtool beats`. Without a rate, its own or the calibration sheet's, the window
// asks for one.
struct ReviewOptions {
    std::optional<std::string> file;
    std::optional<double> rateHz;
    // The calibration of an examination by its path: the options, with the calibration sheet's
    // row that names it.
    // Without options, the resistivity and the venous pressure are the defaults'.
    std::function<Calibration(const std::string& file)> calibrationOf = [](const std::string&) {
        Calibration none;
        none.origins.rho = ValueOrigin::Default;
        none.origins.cvp = ValueOrigin::Default;
        return none;
    };
    // The rate that the calibration sheet's row that names an examination gives, in place of
    // `rateHz`.
    std::function<std::optional<double>(const std::string& file)> sheetRateOf =
        [](const std::string&) { return std::optional<double>(); };
    BeatOptions beat;

    // The rate of `file`: its sheet row's, else `rateHz`; empty when neither gives one.
    std::optional<double> rateOf(const std::string& file) const {
        const std::optional<double> sheetRate = sheetRateOf(file);
        return sheetRate ? sheetRate : rateHz;
    }
};

// The outcome of reading the command line: the options, or what to print and the exit status
// (--help and --version: 0; a usage error: 2).
struct ReviewCommandLine {
    ReviewOptions options;
    std::optional<int> exitStatus;
    std::string output;
};

// Reads examreview's command line. `qtOptionsIn`: Qt's own options (-style, ...) may still be in
// it, so what is not known passes: a first reading before the application object exists, for
// --help, --version and errors in examreview's own options, without a display.
ReviewCommandLine parseReviewCommandLine(int argc, const char* const* argv, bool qtOptionsIn);

}  // namespace examview
