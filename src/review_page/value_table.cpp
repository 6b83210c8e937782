#include "review_page/value_table.h"

#include "review_page/page_drawing.h"
#include "review_page/review_text.h"

namespace examview {

namespace {

constexpr double kRowPerText = 1.5;
constexpr double kCellPaddingMm = 1;

void drawCells(PageCanvas& canvas, const ReviewPage& page, const ValueTable& table,
               std::int32_t left, std::int32_t top, const std::vector<std::string>& cells,
               bool bold, Colour colour) {
    const std::int32_t height = page.dots(table.textHeightMm);
    const std::int32_t textTop = top + (tableRowHeight(page, table) - height * 115 / 100) / 2;
    const std::int32_t padding = page.dots(kCellPaddingMm);
    std::int32_t columnLeft = left;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const TableColumn& column = table.columns[i];
        const std::int32_t columnRight = columnLeft + page.dots(column.widthMm);
        std::int32_t x = columnLeft + padding;
        if (column.align == TextAlign::Right) {
            x = columnRight - padding;
        } else if (column.align == TextAlign::Centre) {
            x = (columnLeft + columnRight) / 2;
        }
        if (i < cells.size()) {
            canvas.setTextStyle(TextStyle{height, bold, column.align});
            canvas.setFontColour(colour);
            canvas.textOut(
                x, textTop,
                clippedToWidth(canvas, cells[i], columnRight - columnLeft - 2 * padding));
        }
        columnLeft = columnRight;
    }
}

}  // namespace

std::int32_t tableRowHeight(const ReviewPage& page, const ValueTable& table) {
    return page.dots(table.textHeightMm * kRowPerText);
}

std::size_t drawTable(PageCanvas& canvas, const ReviewPage& page, const Box& box,
                      const ValueTable& table) {
    const std::int32_t rowHeight = tableRowHeight(page, table);
    std::int32_t right = box.left;
    std::vector<std::string> titles;
    for (const TableColumn& column : table.columns) {
        right += page.dots(column.widthMm);
        titles.push_back(column.title);
    }
    drawCells(canvas, page, table, box.left, box.top, titles, true, Colour::Black);
    std::int32_t top = box.top + rowHeight;
    setPen(canvas, Colour::Black, page.dots(0.2));
    drawLine(canvas, box.left, top, right, top);

    std::size_t drawn = 0;
    for (const TableRow& row : table.rows) {
        if (top + rowHeight > box.bottom) {
            break;
        }
        if (row.shaded) {
            canvas.fillRect(box.left, top + 1, right, top + rowHeight, Colour::PaleRed);
        }
        drawCells(canvas, page, table, box.left, top, row.cells, false, row.colour);
        top += rowHeight;
        setPen(canvas, Colour::LightGrey, 0);
        drawLine(canvas, box.left, top, right, top);
        ++drawn;
    }
    return drawn;
}

}  // namespace examview
