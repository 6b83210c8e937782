#include "python/beat_cells.h"

#include <algorithm>
#include <array>
#include <limits>
#include <set>

#include "exam/shown_text.h"

namespace examview {

namespace {

std::array<std::size_t, 4> columnCounts() {
    std::array<std::size_t, 4> counts{};
    for (const BeatColumn& column : beatColumns()) {
        ++counts[static_cast<std::size_t>(column.kind)];
    }
    return counts;
}

// A file's few texts, each once, by their index.
class TextIndex {
  public:
    explicit TextIndex(std::vector<std::string>& texts) : texts_(texts) {}

    std::uint32_t of(std::string text) {
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            if (texts_[i] == text) {
                return static_cast<std::uint32_t>(i);
            }
        }
        texts_.push_back(std::move(text));
        return static_cast<std::uint32_t>(texts_.size() - 1);
    }

  private:
    std::vector<std::string>& texts_;
};

}  // namespace

bool isSampleNumber(const BeatColumn& column) {
    static const std::set<std::string> kSampleColumns{"q", "r", "b", "b_tangent", "c", "x"};
    return kSampleColumns.count(column.name) != 0;
}

std::size_t beatColumnCount(std::size_t kind) {
    static const std::array<std::size_t, 4> counts = columnCounts();
    return counts[kind];
}

FileCells cellsOf(const std::string& file, const std::vector<Beat>* beats,
                  const std::string& reason) {
    FileCells cells;
    const std::size_t rows = beats != nullptr ? beats->size() : 1;
    cells.rows = rows;
    const auto count = [](BeatCellKind kind) {
        return beatColumnCount(static_cast<std::size_t>(kind));
    };
    cells.integers.resize(count(BeatCellKind::Integer) * rows);
    cells.integersMissing.resize(count(BeatCellKind::Integer) * rows);
    cells.reals.resize(count(BeatCellKind::Real) * rows);
    cells.flags.resize(count(BeatCellKind::Flag) * rows);
    cells.flagsMissing.resize(count(BeatCellKind::Flag) * rows);
    cells.textCells.assign((count(BeatCellKind::Text) + 1) * rows, FileCells::kNoText);
    TextIndex texts(cells.texts);
    const std::uint32_t name = texts.of(withInvalidUtf8Escaped(file));
    std::fill_n(cells.textCells.begin(), rows, name);
    std::array<std::size_t, 4> column{};
    for (const BeatColumn& beatColumn : beatColumns()) {
        const std::size_t first = column[static_cast<std::size_t>(beatColumn.kind)]++ * rows;
        const long long base = isSampleNumber(beatColumn) ? 1 : 0;
        for (std::size_t row = 0; row < rows; ++row) {
            const BeatCell cell = beats != nullptr ? beatColumn.cell((*beats)[row]) : BeatCell();
            const std::size_t at = first + row;
            switch (beatColumn.kind) {
                case BeatCellKind::Integer:
                    cells.integersMissing[at] = !std::holds_alternative<long long>(cell);
                    cells.integers[at] =
                        cells.integersMissing[at] ? 0 : std::get<long long>(cell) - base;
                    break;
                case BeatCellKind::Real:
                    cells.reals[at] = std::holds_alternative<double>(cell)
                                          ? std::get<double>(cell)
                                          : std::numeric_limits<double>::quiet_NaN();
                    break;
                case BeatCellKind::Flag:
                    cells.flagsMissing[at] = !std::holds_alternative<bool>(cell);
                    cells.flags[at] = !cells.flagsMissing[at] && std::get<bool>(cell);
                    break;
                case BeatCellKind::Text:
                    // After the row of the file's names.
                    if (std::holds_alternative<std::string>(cell)) {
                        cells.textCells[rows + at] = texts.of(std::get<std::string>(cell));
                    } else if (beatColumn.name == std::string("reasons") && !reason.empty()) {
                        cells.textCells[rows + at] = texts.of(reason);
                    }
                    break;
            }
        }
    }
    return cells;
}

}  // namespace examview
