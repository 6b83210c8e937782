#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "beats/beat_analysis.h"
#include "sheets/calibration_sheet.h"

namespace examview {

// Which row calibrates each input, by the first of these that finds one:
// - the row whose file is the input's file (the same device and inode, however spelled);
// - the row whose `file` is the input as given;
// - the row that names no folder and no file that is there, whose `file` is the input's name
//   after its last '/', when that row is the only such row of that name and the input the only
//   input of that name (the same file given twice counting once) left without a row.
// `unused` gets the rows that name no input. Throws CalibrationSheetError, naming both rows' lines,
// when two rows calibrate one input, and naming the row and both inputs when one row's name fits
// two inputs.
std::vector<std::optional<std::size_t>> matchCalibrationRows(
    const std::vector<CalibrationRow>& rows, const std::vector<std::string>& inputs,
    const std::string& sheetName, std::vector<std::size_t>& unused);

// Throws CalibrationSheetError, naming both rows' lines, when two of `rows` name one file: the
// same file they reached when the sheet was read, else the same spelling (a sheet whose rows are
// its inputs, each to be in one row).
void refuseRowsOfOneFile(const std::vector<CalibrationRow>& rows, const std::string& sheetName);

// What tells of the rows `unused` of `rows`, which name no input: the row for one, else the count
// and the first five; "" for none.
std::string unusedRowsText(const std::vector<CalibrationRow>& rows,
                           const std::vector<std::size_t>& unused, const std::string& sheetName);

// `base` with what `row` gives in place of its values.
Calibration withRow(Calibration base, const CalibrationRow& row);

// The row of `rows` that calibrates `input` alone (matchCalibrationRows, which throws what it
// throws), if one does.
std::optional<std::size_t> rowOfInput(const std::vector<CalibrationRow>& rows,
                                      const std::string& input, const std::string& sheetName);

}  // namespace examview
