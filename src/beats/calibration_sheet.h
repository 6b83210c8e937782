#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "beats/beat_analysis.h"
#include "exam/shown_text.h"

namespace examview {

// A calibration sheet: a CSV file with a header row naming its columns and one row per
// examination file. The column `file` names the examination; any of `icg_gain` (Ohm/s per
// count), `z0` (Ohm), `rho` (Ohm cm), `cvp` (mmHg), `height` (cm), `weight` (kg) and
// `electrode_distance` (cm) give its calibration and stand for the options and the header; an
// empty cell gives nothing. Column names are read in any case, in any order. Cells are split at
// commas, or at semicolons when the header row has semicolons and no comma (a spreadsheet's
// export where the decimal separator is a comma, which its numbers may then use); cells may be
// in double quotes (a quote inside doubled); a byte order mark before the header, CR LF line
// ends and empty lines are taken as they come.
struct CalibrationRow {
    int line = 0;  // where the row starts in the file, from 1
    std::string file;
    std::optional<double> icgGain;
    std::optional<double> z0Ohm;
    std::optional<double> rhoOhmCm;
    std::optional<double> cvpMmHg;
    std::optional<double> heightCm;
    std::optional<double> weightKg;
    std::optional<double> electrodeDistanceCm;
};

// What is wrong with a sheet, its name and the row in the message; the sheet's cells and name
// shown as messages show outside text, so that a NUL in a cell does not end the message.
class CalibrationSheetError : public std::runtime_error {
  public:
    explicit CalibrationSheetError(const std::string& message)
        : std::runtime_error(shownInMessage(message)) {}
};

// The rows of the sheet `text`, shown as `sheetName` in errors. Throws CalibrationSheetError for
// a missing `file` column, an unknown column, a cell that is no number, a value no calibration
// can hold (see calibration_limits.h), an unclosed quote, or a row with more cells than the
// header.
std::vector<CalibrationRow> parseCalibrationSheet(const std::string& text,
                                                  const std::string& sheetName);

// The rows of the sheet in the file at `path`, named so in errors. Throws CalibrationSheetError
// "cannot read the calibration sheet PATH" for a file that cannot be read, and what
// parseCalibrationSheet throws.
std::vector<CalibrationRow> readCalibrationSheet(const std::string& path);

// Which row calibrates each input: the row whose `file` is the input as given, else the one
// whose `file` is the input's name after its last '/' (a row naming a path matches only that
// path). `unused` gets the rows that name no input. Throws CalibrationSheetError when two rows
// calibrate one input.
std::vector<std::optional<std::size_t>> matchCalibrationRows(
    const std::vector<CalibrationRow>& rows, const std::vector<std::string>& inputs,
    const std::string& sheetName, std::vector<std::size_t>& unused);

// `base` with what `row` gives in place of its values.
Calibration withRow(Calibration base, const CalibrationRow& row);

// The calibration of `input`: `given` with what the row of `rows` that matches it gives, if one
// does (matchCalibrationRows, which throws what it throws).
Calibration calibrationOf(const std::vector<CalibrationRow>& rows, const std::string& input,
                          const std::string& sheetName, const Calibration& given);

}  // namespace examview
