/*
 * Turns the rows of a calibration sheet into reactivity rows with a person and a condition. Both
 * entry points leave decoding and parsing to the calibration sheet's functions, given a layout
 * with two extra text columns, and pass the rows to sheetOf, which checks them all before it moves
 * any.
 */
#include "reactivity/reactivity_sheet.h"

#include "sheets/calibration_matching.h"

namespace examview {

namespace {

const SheetLayout& reactivityLayout() {
    // The order of these columns is the order of CalibrationRow::texts: sheetOf reads the person
    // from texts[0] and the condition from texts[1].
    static const SheetLayout layout{{"person", "condition"}, "reactivity sheet"};
    return layout;
}

ReactivitySheet sheetOf(std::vector<CalibrationRow> rows, const std::string& sheetName) {
    if (rows.empty())
        throw CalibrationSheetError(sheetName + ": no row names a file");
    for (const CalibrationRow& row : rows) {
        const auto refuse = [&](const char* what) {
            throw CalibrationSheetError(sheetName + " line " + std::to_string(row.line) +
                                        ": the row names " + what);
        };
        if (row.texts[0].empty())
            refuse("no person");
        if (row.texts[1].empty())
            refuse("no condition");
    }
    // Runs after the check of names, so a sheet with both faults is refused for the missing name
    // first.
    refuseRowsOfOneFile(rows, sheetName);
    ReactivitySheet sheet{sheetName, {}};
    sheet.rows.reserve(rows.size());
    for (CalibrationRow& row : rows) {
        // Copied out before the row is moved, since the move may leave its texts empty.
        std::string person = row.texts[0];
        std::string condition = row.texts[1];
        sheet.rows.push_back({std::move(row), std::move(person), std::move(condition)});
    }
    return sheet;
}

}  // namespace

ReactivitySheet parseReactivitySheet(const std::string& bytes, const std::string& sheetName,
                                     SheetEncoding encoding) {
    return sheetOf(parseCalibrationSheet(bytes, sheetName, encoding, reactivityLayout()),
                   sheetName);
}

ReactivitySheet readReactivitySheet(const std::string& path, SheetEncoding encoding) {
    return sheetOf(readCalibrationSheet(path, encoding, reactivityLayout()), path);
}

std::vector<std::string> filesOf(const ReactivitySheet& sheet) {
    std::vector<std::string> files;
    for (const ReactivityRow& row : sheet.rows)
        files.push_back(row.row.file);
    return files;
}

}  // namespace examview
