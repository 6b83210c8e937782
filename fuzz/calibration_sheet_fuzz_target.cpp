// A calibration sheet of any bytes, matched to a few inputs: it is read or refused with a
// CalibrationSheetError, never more, and every row it gives holds values the options allow.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "beats/calibration_limits.h"
#include "sheets/calibration_matching.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<examview::CalibrationRow> rows;
    try {
        rows = examview::parseCalibrationSheet(text, "sheet.csv");
    } catch (const examview::CalibrationSheetError&) {
        return 0;
    }
    for (const examview::CalibrationRow& row : rows) {
        if (row.file.empty() ||
            (row.z0Ohm && !examview::isWithin(examview::kZ0Limit, *row.z0Ohm)) ||
            (row.cvpMmHg && !examview::isWithin(examview::kCvpLimit, *row.cvpMmHg))) {
            __builtin_trap();
        }
    }
    std::vector<std::size_t> unused;
    try {
        const auto rowOf = examview::matchCalibrationRows(
            rows, {"a.dat", "dir/a.dat", "b.dat", "-"}, "sheet.csv", unused);
        for (const auto& row : rowOf) {
            if (row && *row >= rows.size()) {
                __builtin_trap();
            }
        }
    } catch (const examview::CalibrationSheetError&) {
    }
    return 0;
}
