#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "canvas/page_canvas.h"
#include "review_page/review_geometry.h"

namespace examview {

struct TableColumn {
    std::string title;
    double widthMm = 10;
    TextAlign align = TextAlign::Right;
};

struct TableRow {
    std::vector<std::string> cells;
    // A row set apart: shaded, its text in `colour`.
    bool shaded = false;
    Colour colour = Colour::Black;
};

// A table of text: the titles in bold over a rule, then one row per entry, each cell aligned in
// its column as the column says, a light rule under every row.
struct ValueTable {
    std::vector<TableColumn> columns;
    std::vector<TableRow> rows;
    double textHeightMm = 2.5;
};

// The height of one row (the title row too).
std::int32_t tableRowHeight(const ReviewPage& page, const ValueTable& table);

// Draws `table` from the top-left corner of `box`, as many rows as fit above its bottom; returns
// how many rows were drawn.
std::size_t drawTable(PageCanvas& canvas, const ReviewPage& page, const Box& box,
                      const ValueTable& table);

}  // namespace examview
