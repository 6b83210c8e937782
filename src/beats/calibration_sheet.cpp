#include "beats/calibration_sheet.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "beats/calibration_limits.h"

namespace examview {

namespace {

struct SheetColumn {
    const char* name;
    std::optional<double> CalibrationRow::*value;
    const CalibrationLimit* limit;
};
const SheetColumn kColumns[] = {
    {"icg_gain", &CalibrationRow::icgGain, &kIcgGainLimit},
    {"z0", &CalibrationRow::z0Ohm, &kZ0Limit},
    {"rho", &CalibrationRow::rhoOhmCm, &kRhoLimit},
    {"cvp", &CalibrationRow::cvpMmHg, &kCvpLimit},
    {"height", &CalibrationRow::heightCm, &kHeightLimit},
    {"weight", &CalibrationRow::weightKg, &kWeightLimit},
    {"electrode_distance", &CalibrationRow::electrodeDistanceCm, &kElectrodeDistanceLimit},
};

struct CsvRecord {
    int line;
    std::vector<std::string> cells;
};

std::string trimmed(const std::string& text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::string lowered(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Whether the first line, outside quotes, has a semicolon and no comma.
char separatorOf(const std::string& text) {
    bool quoted = false;
    bool semicolon = false;
    for (const char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == ',')
            return ',';
        else if (!quoted && c == ';')
            semicolon = true;
        else if (!quoted && c == '\n')
            break;
    }
    return semicolon ? ';' : ',';
}

// The records of the file, split at `separator` and at line ends outside quotes; empty lines
// left out.
std::vector<CsvRecord> csvRecords(const std::string& text, char separator,
                                  const std::string& sheetName) {
    std::vector<CsvRecord> records;
    CsvRecord record{1, {""}};
    int line = 1;
    bool quoted = false;
    bool anything = false;
    const auto endRecord = [&]() {
        if (anything)
            records.push_back(record);
        record = CsvRecord{line, {""}};
        anything = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                record.cells.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                if (c == '\n')
                    ++line;
                record.cells.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
            anything = true;
        } else if (c == separator) {
            record.cells.emplace_back();
            anything = true;
        } else if (c == '\n') {
            ++line;
            endRecord();
        } else if (c != '\r') {
            record.cells.back() += c;
            anything = anything || (c != ' ' && c != '\t');
        }
    }
    if (quoted) {
        throw CalibrationSheetError(sheetName + " line " + std::to_string(record.line) +
                                    ": a quote is not closed");
    }
    endRecord();
    return records;
}

std::optional<double> numberIn(std::string cell, char separator) {
    cell = trimmed(cell);
    if (separator == ';')
        std::replace(cell.begin(), cell.end(), ',', '.');
    if (cell.empty())
        return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(cell.c_str(), &end);
    if (end != cell.c_str() + cell.size() || errno == ERANGE)
        throw std::invalid_argument(cell);
    return value;
}

}  // namespace

std::vector<CalibrationRow> parseCalibrationSheet(const std::string& text,
                                                  const std::string& sheetName) {
    std::string body = text;
    if (body.rfind("\xEF\xBB\xBF", 0) == 0)
        body.erase(0, 3);
    const char separator = separatorOf(body);
    const std::vector<CsvRecord> records = csvRecords(body, separator, sheetName);
    if (records.empty())
        throw CalibrationSheetError(sheetName + ": no header row");
    // What each column of the header gives: the file's name (-1), a value, or nothing.
    std::vector<int> columnOf;
    bool hasFile = false;
    for (const std::string& cell : records.front().cells) {
        const std::string name = lowered(trimmed(cell));
        int column = -2;
        if (name == "file") {
            column = -1;
            hasFile = true;
        }
        for (std::size_t k = 0; k < std::size(kColumns); ++k) {
            if (name == kColumns[k].name)
                column = static_cast<int>(k);
        }
        if (column == -2 && !name.empty()) {
            throw CalibrationSheetError(sheetName + " line " +
                                        std::to_string(records.front().line) +
                                        ": unknown column \"" + trimmed(cell) +
                                        "\" (file, icg_gain, z0, rho, cvp, height, weight, "
                                        "electrode_distance)");
        }
        columnOf.push_back(column);
    }
    if (!hasFile)
        throw CalibrationSheetError(sheetName + ": the header row has no column \"file\"");

    std::vector<CalibrationRow> rows;
    for (std::size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        // A row of empty cells, as spreadsheets leave below the last one.
        if (std::all_of(record.cells.begin(), record.cells.end(),
                        [](const std::string& cell) { return trimmed(cell).empty(); }))
            continue;
        const std::string where = sheetName + " line " + std::to_string(record.line);
        if (record.cells.size() > columnOf.size())
            throw CalibrationSheetError(where + ": more cells than the header has columns");
        CalibrationRow row;
        row.line = record.line;
        for (std::size_t k = 0; k < record.cells.size(); ++k) {
            if (columnOf[k] == -1) {
                row.file = trimmed(record.cells[k]);
            } else if (columnOf[k] >= 0) {
                const SheetColumn& column = kColumns[columnOf[k]];
                std::optional<double> value;
                try {
                    value = numberIn(record.cells[k], separator);
                } catch (const std::invalid_argument&) {
                    throw CalibrationSheetError(where + ": " + column.name + " \"" +
                                                trimmed(record.cells[k]) + "\" is no number");
                }
                if (value && !isWithin(*column.limit, *value)) {
                    throw CalibrationSheetError(where + ": " + column.name + " must be " +
                                                allowedText(*column.limit) + ", not " +
                                                trimmed(record.cells[k]));
                }
                row.*(column.value) = value;
            }
        }
        if (row.file.empty())
            throw CalibrationSheetError(where + ": the row names no file");
        rows.push_back(row);
    }
    return rows;
}

std::vector<CalibrationRow> readCalibrationSheet(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        throw CalibrationSheetError("cannot read the calibration sheet " + path);
    }
    return parseCalibrationSheet(text.str(), path);
}

std::vector<std::optional<std::size_t>> matchCalibrationRows(
    const std::vector<CalibrationRow>& rows, const std::vector<std::string>& inputs,
    const std::string& sheetName, std::vector<std::size_t>& unused) {
    std::vector<std::optional<std::size_t>> rowOf(inputs.size());
    std::vector<bool> used(rows.size(), false);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const std::string& input = inputs[i];
        const std::string name = input.substr(input.find_last_of('/') + 1);
        // The row naming the path as given wins over one naming the file's name alone.
        for (const bool byPath : {true, false}) {
            for (std::size_t r = 0; r < rows.size() && !rowOf[i]; ++r) {
                const std::string& file = rows[r].file;
                if (byPath ? file == input : file.find('/') == std::string::npos && file == name)
                    rowOf[i] = r;
            }
            if (!rowOf[i])
                continue;
            for (std::size_t r = *rowOf[i] + 1; r < rows.size(); ++r) {
                const std::string& file = rows[r].file;
                if (byPath ? file == input : file.find('/') == std::string::npos && file == name) {
                    throw CalibrationSheetError(
                        sheetName + " lines " + std::to_string(rows[*rowOf[i]].line) + " and " +
                        std::to_string(rows[r].line) + " both calibrate " + input);
                }
            }
            break;
        }
        if (rowOf[i])
            used[*rowOf[i]] = true;
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!used[r])
            unused.push_back(r);
    }
    return rowOf;
}

Calibration withRow(Calibration base, const CalibrationRow& row) {
    const auto take = [](auto& value, ValueOrigin& origin, const std::optional<double>& cell) {
        if (cell) {
            value = *cell;
            origin = ValueOrigin::Sheet;
        }
    };
    Calibration::Origins& origins = base.origins;
    take(base.icgGainOhmPerSPerCount, origins.icgGain, row.icgGain);
    take(base.z0Ohm, origins.z0, row.z0Ohm);
    take(base.rhoOhmCm, origins.rho, row.rhoOhmCm);
    take(base.cvpMmHg, origins.cvp, row.cvpMmHg);
    take(base.heightCm, origins.height, row.heightCm);
    take(base.weightKg, origins.weight, row.weightKg);
    take(base.electrodeDistanceCm, origins.electrodeDistance, row.electrodeDistanceCm);
    return base;
}

Calibration calibrationOf(const std::vector<CalibrationRow>& rows, const std::string& input,
                          const std::string& sheetName, const Calibration& given) {
    std::vector<std::size_t> unused;
    const std::optional<std::size_t> row =
        matchCalibrationRows(rows, {input}, sheetName, unused).front();
    return row ? withRow(given, rows[*row]) : given;
}

}  // namespace examview
