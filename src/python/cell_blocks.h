#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>
#include <string>
#include <vector>

#include "beats/beat_columns.h"
#include "python/beat_cells.h"

namespace examview {

// The name of a kind of column as the Python part reads it: "integer", "real", "flag", "text".
const char* kindName(BeatCellKind kind);

// A column's name in Python: a sample number's says that it is one.
std::string pythonColumnName(const BeatColumn& column);

// The beats table's cells of `files`, their rows one after another, one block of rows per kind
// of column, each row a column in the order of beatColumns(): sample numbers with their missing
// marks, reals (NaN where missing), flags with their missing marks; then the texts as indices
// into the last, an array of each text once after None (index 0), their first row the files'
// names. No Python object per cell: the blocks are copies of the files' cells, made (and the
// cells freed) in `jobs` threads with Python's lock released.
pybind11::tuple cellBlocks(const std::vector<FileCells*>& files, std::size_t jobs);

}  // namespace examview
