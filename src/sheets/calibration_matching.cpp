#include "sheets/calibration_matching.h"

#include <map>

#include "exam/shown_text.h"
#include "sheets/sheet_text.h"

namespace examview {

namespace {

std::string nameOf(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

std::string lineText(const CalibrationRow& row) {
    return std::to_string(row.line);
}

[[noreturn]] void throwTwoRows(const std::vector<CalibrationRow>& rows, std::size_t first,
                               std::size_t second, const std::string& input,
                               const std::string& sheetName) {
    throw CalibrationSheetError(sheetName + " lines " + lineText(rows[first]) + " and " +
                                lineText(rows[second]) + " both calibrate " +
                                shownInMessage(input));
}

// The one row under `key` of `index` (rows' indices by a key), if any; two are an error.
template <typename Index, typename Key>
std::optional<std::size_t> onlyRow(const Index& index, const Key& key,
                                   const std::vector<CalibrationRow>& rows,
                                   const std::string& input, const std::string& sheetName) {
    const auto found = index.find(key);
    if (found == index.end()) {
        return std::nullopt;
    }
    if (found->second.size() > 1) {
        throwTwoRows(rows, found->second[0], found->second[1], input, sheetName);
    }
    return found->second.front();
}

// The row under `key` of `index` before `row`, which it records there when there is none.
template <typename Index, typename Key>
std::optional<std::size_t> firstOf(Index& index, const Key& key, std::size_t row) {
    const auto [found, added] = index.emplace(key, row);
    return added ? std::nullopt : std::optional<std::size_t>(found->second);
}

// The rows and the inputs left without a row that share a file's name.
struct NameShare {
    std::vector<std::size_t> rows;
    std::vector<std::size_t> inputs;
    std::vector<std::size_t> files;  // one input of each file among `inputs`
};

}  // namespace

std::vector<std::optional<std::size_t>> matchCalibrationRows(
    const std::vector<CalibrationRow>& rows, const std::vector<std::string>& inputs,
    const std::string& sheetName, std::vector<std::size_t>& unused) {
    std::vector<std::optional<std::size_t>> rowOf(inputs.size());
    std::vector<std::optional<FileIdentity>> identities(inputs.size());
    std::vector<bool> used(rows.size(), false);
    std::map<FileIdentity, std::vector<std::size_t>> byIdentity;
    std::map<std::string, std::vector<std::size_t>> byPath;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].identity) {
            byIdentity[*rows[r].identity].push_back(r);
        }
        byPath[rows[r].file].push_back(r);
    }
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const std::string& input = inputs[i];
        identities[i] = fileIdentity(input);
        if (identities[i]) {
            rowOf[i] = onlyRow(byIdentity, *identities[i], rows, input, sheetName);
        }
        if (!rowOf[i]) {
            rowOf[i] = onlyRow(byPath, input, rows, input, sheetName);
        }
        if (rowOf[i]) {
            used[*rowOf[i]] = true;
        }
    }
    // By the name alone, only where the name tells one row and one file apart.
    std::map<std::string, NameShare> shares;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!used[r] && !rows[r].identity && rows[r].file.find('/') == std::string::npos) {
            shares[rows[r].file].rows.push_back(r);
        }
    }
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const auto share = shares.find(nameOf(inputs[i]));
        if (rowOf[i] || share == shares.end()) {
            continue;
        }
        NameShare& shared = share->second;
        bool known = false;
        for (const std::size_t other : shared.files) {
            known = known || (identities[i] ? identities[other] == identities[i]
                                            : inputs[other] == inputs[i]);
        }
        if (!known) {
            shared.files.push_back(i);
        }
        shared.inputs.push_back(i);
    }
    for (const auto& [name, shared] : shares) {
        if (shared.inputs.empty()) {
            continue;
        }
        if (shared.rows.size() > 1) {
            throwTwoRows(rows, shared.rows[0], shared.rows[1], inputs[shared.inputs.front()],
                         sheetName);
        }
        if (shared.files.size() > 1) {
            throw CalibrationSheetError(
                sheetName + " line " + lineText(rows[shared.rows.front()]) + ": " +
                shownInMessage(name) + " could be " + shownInMessage(inputs[shared.files[0]]) +
                " or " + shownInMessage(inputs[shared.files[1]]) + "; the row must name the path");
        }
        for (const std::size_t i : shared.inputs) {
            rowOf[i] = shared.rows.front();
        }
        used[shared.rows.front()] = true;
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!used[r]) {
            unused.push_back(r);
        }
    }
    return rowOf;
}

void refuseRowsOfOneFile(const std::vector<CalibrationRow>& rows, const std::string& sheetName) {
    std::map<FileIdentity, std::size_t> byIdentity;
    std::map<std::string, std::size_t> byPath;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const CalibrationRow& row = rows[r];
        const std::optional<std::size_t> first =
            row.identity ? firstOf(byIdentity, *row.identity, r) : firstOf(byPath, row.file, r);
        if (first)
            throwTwoRows(rows, *first, r, rows[*first].file, sheetName);
    }
}

std::string unusedRowsText(const std::vector<CalibrationRow>& rows,
                           const std::vector<std::size_t>& unused, const std::string& sheetName) {
    if (unused.empty()) {
        return {};
    }
    if (unused.size() == 1) {
        const CalibrationRow& row = rows[unused.front()];
        return sheetName + " line " + lineText(row) +
               ": names no input: " + shownInMessage(row.file);
    }
    constexpr std::size_t kShown = 5;
    std::string text = sheetName + ": " + std::to_string(unused.size()) + " rows name no input: ";
    for (std::size_t k = 0; k < unused.size() && k < kShown; ++k) {
        const CalibrationRow& row = rows[unused[k]];
        text += (k == 0 ? "line " : ", line ") + lineText(row) + " " + shownInMessage(row.file);
    }
    if (unused.size() > kShown) {
        text += ", and " + std::to_string(unused.size() - kShown) + " more";
    }
    return text;
}

Calibration withRow(Calibration base, const CalibrationRow& row) {
    const auto take = [](auto& value, ValueOrigin& origin, const std::optional<double>& cell) {
        if (cell) {
            value = *cell;
            origin = ValueOrigin::Sheet;
        }
    };
    Calibration::Origins& origins = base.origins;
    take(base.icgGainOhmPerSPerCount, origins.icgGain, row.icgGainOhmPerSPerCount);
    take(base.z0Ohm, origins.z0, row.z0Ohm);
    take(base.rhoOhmCm, origins.rho, row.rhoOhmCm);
    take(base.cvpMmHg, origins.cvp, row.cvpMmHg);
    take(base.heightCm, origins.height, row.heightCm);
    take(base.weightKg, origins.weight, row.weightKg);
    take(base.electrodeDistanceCm, origins.electrodeDistance, row.electrodeDistanceCm);
    return base;
}

std::optional<std::size_t> rowOfInput(const std::vector<CalibrationRow>& rows,
                                      const std::string& input, const std::string& sheetName) {
    std::vector<std::size_t> unused;
    return matchCalibrationRows(rows, {input}, sheetName, unused).front();
}

}  // namespace examview
