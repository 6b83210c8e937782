#include "reactivity/reactivity_sheet.h"

#include "sheets/calibration_matching.h"

namespace examview {

namespace {

const SheetLayout& reactivityLayout() {
    static const SheetLayout layout{{"person", "condition"}, "reactivity sheet"};
    return layout;
}

ReactivitySheet sheetOf(std::vector<CalibrationRow> rows, const std::string& sheetName) {
    if (rows.empty())
        throw CalibrationSheetError(sheetName + ": no row names a file");
    ReactivitySheet sheet{sheetName, {}};
    for (CalibrationRow& row : rows) {
        const std::string where = sheetName + " line " + std::to_string(row.line);
        if (row.texts[0].empty())
            throw CalibrationSheetError(where + ": the row names no person");
        if (row.texts[1].empty())
            throw CalibrationSheetError(where + ": the row names no condition");
        std::string person = row.texts[0];
        std::string condition = row.texts[1];
        sheet.rows.push_back({std::move(row), std::move(person), std::move(condition)});
    }
    std::vector<CalibrationRow> calibrationRows;
    for (const ReactivityRow& row : sheet.rows)
        calibrationRows.push_back(row.row);
    refuseRowsOfOneFile(calibrationRows, sheetName);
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
