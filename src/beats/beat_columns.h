#pragma once

#include <string>
#include <variant>
#include <vector>

#include "beats/beat_analysis.h"
#include "exam/json_line.h"

namespace examview {

// What a column of the beats table holds: sample numbers and counts, real values in the unit its
// name ends in, a yes or no, or a text.
enum class BeatCellKind { Integer, Real, Flag, Text };

// One cell: empty where the beat has no such value.
using BeatCell = std::variant<std::monostate, long long, double, bool, std::string>;

// A column of the beats table, one row per beat: the CSV of `examtool beats` and the Python
// module's table both have these columns, in this order, after the file's name, and the JSON
// line's beat objects these keys.
struct BeatColumn {
    const char* name;
    BeatCellKind kind;
    BeatCell (*cell)(const Beat& beat);
    // The list that a text column's cell joins, as the JSON holds it (the reasons with their
    // codes, the corrected points one by one); none for the other kinds, whose JSON is the cell.
    void (*list)(JsonLine& json, const Beat& beat) = nullptr;
};

const std::vector<BeatColumn>& beatColumns();

}  // namespace examview
