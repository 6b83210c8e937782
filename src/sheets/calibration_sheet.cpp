#include "sheets/calibration_sheet.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "beats/beat_analysis.h"
#include "beats/calibration_limits.h"
#include "beats/rate_range.h"
#include "numeric/number_text.h"
#include "output/bounded_input.h"

namespace examview {

namespace {

struct SheetColumn {
    const char* name;
    std::optional<double> CalibrationRow::*value;
    const CalibrationLimit* limit;
};
constexpr CalibrationLimit kRateLimit{"Hz", kRateRange.lowHz, kRateRange.highHz, true};

// The calibration's values, then the rate that stands for --rate.
const std::vector<SheetColumn>& sheetColumns() {
    static const std::vector<SheetColumn> columns = [] {
        std::vector<SheetColumn> all;
        for (const CalibrationField& field : kCalibrationFields)
            all.push_back({field.name, field.value, field.limit});
        all.push_back({"rate", &CalibrationRow::rateHz, &kRateLimit});
        return all;
    }();
    return columns;
}

struct CsvRecord {
    int line;
    std::vector<std::string> cells;
};

bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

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

// What the first line, outside quotes, holds: a comma, else a semicolon, else a tab.
char separatorOf(const std::string& text) {
    bool quoted = false;
    bool semicolon = false;
    bool tab = false;
    for (const char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == ',')
            return ',';
        else if (!quoted && c == '\n')
            break;
        semicolon = semicolon || (!quoted && c == ';');
        tab = tab || (!quoted && c == '\t');
    }
    return semicolon ? ';' : tab ? '\t' : ',';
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
            records.push_back(std::move(record));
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
    if (separator != ',')
        std::replace(cell.begin(), cell.end(), ',', '.');
    if (cell.empty())
        return std::nullopt;
    const std::optional<double> value = numberFrom(cell);
    if (!value)
        throw std::invalid_argument(cell);
    return value;
}

}  // namespace

std::vector<CalibrationRow> parseCalibrationSheet(const std::string& bytes,
                                                  const std::string& sheetName,
                                                  SheetEncoding encoding,
                                                  const SheetLayout& layout) {
    std::string body;
    try {
        body = sheetText(bytes, encoding);
    } catch (const std::invalid_argument& error) {
        throw CalibrationSheetError(sheetName + " " + error.what());
    }
    const char separator = separatorOf(body);
    const std::vector<CsvRecord> records = csvRecords(body, separator, sheetName);
    if (records.empty())
        throw CalibrationSheetError(sheetName + ": no header row");
    // What each column of the header gives: the file's name (-1), a value, a text (from
    // kFirstText on), or nothing.
    constexpr int kFirstText = 1000;
    std::vector<int> columnOf;
    std::vector<bool> hasText(layout.texts.size(), false);
    bool hasFile = false;
    for (const std::string& cell : records.front().cells) {
        const std::string name = lowered(trimmed(cell));
        int column = -2;
        if (name == "file") {
            column = -1;
            hasFile = true;
        }
        const std::vector<SheetColumn>& columns = sheetColumns();
        for (std::size_t k = 0; k < columns.size(); ++k) {
            if (name == columns[k].name)
                column = static_cast<int>(k);
        }
        for (std::size_t k = 0; k < layout.texts.size(); ++k) {
            if (name == layout.texts[k]) {
                column = kFirstText + static_cast<int>(k);
                hasText[k] = true;
            }
        }
        if (column == -2 && !name.empty()) {
            std::string known = "file";
            for (const std::string& text : layout.texts)
                known += ", " + text;
            throw CalibrationSheetError(
                sheetName + " line " + std::to_string(records.front().line) +
                ": unknown column \"" + shownInMessage(trimmed(cell)) + "\" (" + known +
                ", icg_gain, z0, rho, cvp, height, weight, electrode_distance, rate)");
        }
        columnOf.push_back(column);
    }
    if (!hasFile)
        throw CalibrationSheetError(sheetName + ": the header row has no column \"file\"");
    for (std::size_t k = 0; k < layout.texts.size(); ++k) {
        if (!hasText[k]) {
            throw CalibrationSheetError(sheetName + ": the header row has no column \"" +
                                        layout.texts[k] + "\"");
        }
    }

    std::vector<CalibrationRow> rows;
    for (std::size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        // A row of empty cells, as spreadsheets leave below the last one.
        if (std::all_of(record.cells.begin(), record.cells.end(),
                        [](const std::string& cell) { return isBlank(cell); }))
            continue;
        // Made only for a message: a sheet holds a row per examination.
        const auto where = [&] { return sheetName + " line " + std::to_string(record.line); };
        if (record.cells.size() > columnOf.size())
            throw CalibrationSheetError(where() + ": more cells than the header has columns");
        CalibrationRow row;
        row.line = record.line;
        row.texts.resize(layout.texts.size());
        for (std::size_t k = 0; k < record.cells.size(); ++k) {
            if (columnOf[k] == -1) {
                row.file = trimmed(record.cells[k]);
            } else if (columnOf[k] >= kFirstText) {
                row.texts[static_cast<std::size_t>(columnOf[k] - kFirstText)] =
                    trimmed(record.cells[k]);
            } else if (columnOf[k] >= 0) {
                const SheetColumn& column = sheetColumns()[columnOf[k]];
                std::optional<double> value;
                try {
                    value = numberIn(record.cells[k], separator);
                } catch (const std::invalid_argument&) {
                    throw CalibrationSheetError(where() + ": " + column.name + " \"" +
                                                shownInMessage(trimmed(record.cells[k])) +
                                                "\" is no number");
                }
                if (value && !isWithin(*column.limit, *value)) {
                    // The rate is refused in the words every rate is refused in.
                    const std::string why =
                        column.limit == &kRateLimit
                            ? kRateRange.message()
                            : column.name + std::string(" must be ") + allowedText(*column.limit);
                    throw CalibrationSheetError(where() + ": " + why + ", not " +
                                                shownInMessage(trimmed(record.cells[k])));
                }
                row.*(column.value) = value;
            }
        }
        if (row.file.empty())
            throw CalibrationSheetError(where() + ": the row names no file");
        row.identity = fileIdentity(row.file);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<CalibrationRow> readCalibrationSheet(const std::string& path, SheetEncoding encoding,
                                                 const SheetLayout& layout) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        throw CalibrationSheetError(path + " is a folder, not a sheet");
    }
    std::optional<InputBytes> input;
    try {
        input = readBoundedInput(path, kMaxCalibrationSheetBytes, "a " + layout.what);
    } catch (const InputError& error) {
        throw CalibrationSheetError("cannot read the " + layout.what + " " + path + ": " +
                                    error.what());
    }
    if (!input) {
        throw CalibrationSheetError("cannot read the " + layout.what + " " + path);
    }
    return parseCalibrationSheet(input->bytes, path, encoding, layout);
}

}  // namespace examview
