#pragma once

#include <string>
#include <vector>

#include "sheets/calibration_sheet.h"
#include "sheets/sheet_text.h"

namespace examview {

// A reactivity sheet: a calibration sheet (sheets/calibration_sheet.h: the same encodings,
// separators and quoting) whose rows also name the `person` recorded and the `condition` of the
// recording (rest, a task); the calibration's columns and `rate` stand, for the row's file, for
// the options. Each file is in one row; the rows keep the sheet's order.
struct ReactivityRow {
    CalibrationRow row;  // the file, where the sheet has it, and its values
    std::string person;
    std::string condition;
};

struct ReactivitySheet {
    std::string name;  // as errors name the sheet
    std::vector<ReactivityRow> rows;
};

// The sheet whose file holds `bytes`. Throws CalibrationSheetError for what
// parseCalibrationSheet refuses, a header without `person` or `condition`, a row that names no
// person or no condition, a sheet without rows, and two rows of one file (by the file they
// reach, else as spelled: refuseRowsOfOneFile).
ReactivitySheet parseReactivitySheet(const std::string& bytes, const std::string& sheetName,
                                     SheetEncoding encoding = SheetEncoding::Detect);

// The same of the sheet at `path` (readCalibrationSheet's errors, naming a reactivity sheet).
ReactivitySheet readReactivitySheet(const std::string& path,
                                    SheetEncoding encoding = SheetEncoding::Detect);

// The files of the rows, in the sheet's order.
std::vector<std::string> filesOf(const ReactivitySheet& sheet);

}  // namespace examview
