#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "beats/calibration_values.h"
#include "exam/shown_text.h"
#include "output/file_identity.h"
#include "sheets/sheet_text.h"

namespace examview {

// A calibration sheet: a CSV file with a header row naming its columns and one row per
// examination file. The column `file` names the examination; any of `icg_gain` (Ohm/s per
// count), `z0` (Ohm), `rho` (Ohm cm), `cvp` (mmHg), `height` (cm), `weight` (kg),
// `electrode_distance` (cm) and `rate` (Hz) give its calibration and stand for the options and
// the header; an empty cell gives nothing. Column names are read in any case, in any order. The
// text is decoded as sheet_text.h says. Cells are split at commas, or, when the header row has
// none, at semicolons, or else at tabs (a spreadsheet's export where the decimal separator is a
// comma, which its numbers may then use); cells may be in double quotes (a quote inside
// doubled); CR LF line ends and empty lines are taken as they come.
struct CalibrationRow : CalibrationValues {
    int line = 0;  // where the row starts in the file, from 1
    std::string file;
    std::optional<double> rateHz;
    // The file that `file` reaches from the working folder when the sheet was read, if any.
    std::optional<FileIdentity> identity;
    // The cells of the sheet's text columns (SheetLayout::texts), in that order, trimmed.
    std::vector<std::string> texts;
};

// What a sheet holds besides `file` and the calibration's columns: columns of text that a
// sheet of another use adds (the reactivity sheet's `person` and `condition`), and what the
// sheet is called in messages.
struct SheetLayout {
    std::vector<std::string> texts;
    std::string what = "calibration sheet";
};

// What is wrong with a sheet, its name and the row in the message; the sheet's cells and name
// shown as messages show outside text, so that a NUL in a cell does not end the message.
class CalibrationSheetError : public std::runtime_error {
  public:
    explicit CalibrationSheetError(const std::string& message)
        : std::runtime_error(shownInMessage(message)) {}
};

// The rows of the sheet whose file holds `bytes`, shown as `sheetName` in errors, which name the
// line and show what is not printable as escapes. Throws CalibrationSheetError for text that
// cannot be decoded, a missing `file` column, an unknown column, a cell that is no number, a
// value no calibration can hold (see calibration_limits.h) or a rate outside 0.001 Hz to 1 MHz,
// an unclosed quote, or a row with more cells than the header.
std::vector<CalibrationRow> parseCalibrationSheet(const std::string& bytes,
                                                  const std::string& sheetName,
                                                  SheetEncoding encoding = SheetEncoding::Detect,
                                                  const SheetLayout& layout = {});

// Larger sheets are refused: a real one holds a short row per examination.
constexpr std::size_t kMaxCalibrationSheetBytes = 16u << 20;

// The rows of the sheet in the file at `path` (a pipe or a FIFO too, output/bounded_input.h),
// named so in errors. Throws CalibrationSheetError "cannot read the calibration sheet PATH" for
// a file that is not there, the same with ": REASON" for one that cannot be read, "PATH is a
// folder, not a sheet", and what parseCalibrationSheet throws; `layout.what` names the sheet.
std::vector<CalibrationRow> readCalibrationSheet(const std::string& path,
                                                 SheetEncoding encoding = SheetEncoding::Detect,
                                                 const SheetLayout& layout = {});

}  // namespace examview
