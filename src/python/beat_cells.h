#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "beats/beat_analysis.h"
#include "beats/beat_columns.h"

namespace examview {

// The cells of one file's rows of the beats table, made without Python (in a batch's threads):
// each kind's columns one after another, a column's cells in the order of the rows, sample
// numbers counted from 0. A text cell is an index into `texts` (kNoText for a missing one);
// the first row of text cells is the file's name.
struct FileCells {
    static constexpr std::uint32_t kNoText = 0xFFFFFFFF;

    std::size_t rows = 0;
    std::vector<long long> integers;
    std::vector<unsigned char> integersMissing;
    std::vector<double> reals;
    std::vector<unsigned char> flags;
    std::vector<unsigned char> flagsMissing;
    std::vector<std::uint32_t> textCells;
    std::vector<std::string> texts;  // each once
};

// Whether the column's cells are sample numbers: counted from 1 in the CSV and the JSON, from 0
// in Python, where they index Exam.channels.
bool isSampleNumber(const BeatColumn& column);

// How many columns of each kind the beats table has, in the order of BeatCellKind.
std::size_t beatColumnCount(std::size_t kind);

// The rows of `file`: one per beat, or without beats (`beats` null) one row of missing cells
// with `reason` in its reasons ("" for none).
FileCells cellsOf(const std::string& file, const std::vector<Beat>* beats,
                  const std::string& reason);

}  // namespace examview
