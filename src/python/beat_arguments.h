#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "beats/beat_analysis.h"
#include "beats/beat_options.h"
#include "sheets/calibration_matching.h"

namespace examview {

// A calibration sheet as read once, for the files of many calls.
struct PySheet {
    std::string path;
    std::vector<CalibrationRow> rows;
};

// What beats(), export() and archive() take besides the rate: the options of `examtool beats`,
// named as there without the leading dashes, "-" written "_".
struct BeatArguments {
    Calibration calibration;
    BeatOptions beat;
    std::string corrections;  // as --corrections takes it: "" beside the file, "none", a FILE
    std::shared_ptr<const PySheet> sheet;

    // The sheet's row that names the examination read from `file`, if any.
    std::optional<std::size_t> rowFor(const std::string& file) const;
    // The calibration of an examination whose row is `row`: the options, with what it gives.
    Calibration calibrationWith(std::optional<std::size_t> row) const;
    // The rate of an examination whose row is `row`: the row's, else `given`; ValueError for
    // neither.
    double rateWith(std::optional<std::size_t> row, std::optional<double> given,
                    const std::string& file) const;
};

// A rate in Hz as a call takes it: None for none, else a number; TypeError for anything else
// (a text too, which float() would take).
std::optional<double> rateOf(const pybind11::handle& rate);

// The keyword arguments of beats(); TypeError for an unknown one, ValueError for a bad value,
// ExamError for a calibration sheet that cannot be read or is not one.
BeatArguments beatArgumentsOf(const pybind11::dict& keywords);

// The B rule of that name, as --b-rule takes it; ValueError with the rules' names for another.
BRule bRuleOf(const pybind11::handle& name);

// corrections=: None the file beside the examination, "none" or False none, else the path of one.
std::string correctionsChoiceOf(const pybind11::handle& value);

// The CalibrationSheet type.
void bindCalibrationSheet(pybind11::module_& module);

}  // namespace examview
