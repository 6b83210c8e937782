// A reactivity sheet of any bytes: it is read or refused with a CalibrationSheetError, never
// more, and every row it gives names its file, person and condition, no file twice.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "reactivity/reactivity_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    examview::ReactivitySheet sheet;
    try {
        sheet = examview::parseReactivitySheet(text, "sheet.csv");
    } catch (const examview::CalibrationSheetError&) {
        return 0;
    }
    std::set<std::string> files;
    for (const examview::ReactivityRow& row : sheet.rows) {
        if (row.row.file.empty() || row.person.empty() || row.condition.empty() ||
            row.row.texts.size() != 2 ||
            (!row.row.identity && !files.insert(row.row.file).second)) {
            __builtin_trap();
        }
    }
    return 0;
}
