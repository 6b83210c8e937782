#include "python/cell_blocks.h"

#include <pybind11/numpy.h>

#include "jobs/in_threads.h"
#include "python/python_objects.h"

namespace py = pybind11;

namespace examview {

const char* kindName(BeatCellKind kind) {
    switch (kind) {
        case BeatCellKind::Integer:
            return "integer";
        case BeatCellKind::Real:
            return "real";
        case BeatCellKind::Flag:
            return "flag";
        case BeatCellKind::Text:
            return "text";
    }
    return "";
}

std::string pythonColumnName(const BeatColumn& column) {
    return isSampleNumber(column) ? std::string(column.name) + "_sample" : column.name;
}

py::tuple cellBlocks(const std::vector<FileCells*>& files, std::size_t jobs) {
    std::vector<py::ssize_t> firsts;
    py::ssize_t rows = 0;
    for (const FileCells* file : files) {
        firsts.push_back(rows);
        rows += static_cast<py::ssize_t>(file->rows);
    }
    const auto count = [](BeatCellKind kind) {
        return static_cast<py::ssize_t>(beatColumnCount(static_cast<std::size_t>(kind)));
    };
    py::array_t<long long> integers({count(BeatCellKind::Integer), rows});
    py::array_t<bool> integersMissing({count(BeatCellKind::Integer), rows});
    py::array_t<double> reals({count(BeatCellKind::Real), rows});
    py::array_t<bool> flags({count(BeatCellKind::Flag), rows});
    py::array_t<bool> flagsMissing({count(BeatCellKind::Flag), rows});
    py::array_t<std::int32_t> textCodes({count(BeatCellKind::Text) + 1, rows});
    // Each text once, and each file's texts by their index in it.
    std::unordered_map<std::string, std::int32_t> codeOf;
    std::vector<py::object> texts{py::none()};
    std::vector<std::vector<std::int32_t>> fileCodes(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        for (const std::string& text : files[i]->texts) {
            auto [at, isNew] = codeOf.try_emplace(text, static_cast<std::int32_t>(texts.size()));
            if (isNew) {
                texts.push_back(py::str(text));
            }
            fileCodes[i].push_back(at->second);
        }
    }
    // A file's columns, a run of its rows in each row of a block.
    const auto copy = [rows](auto* block, const auto& cells, std::size_t fileRows,
                             py::ssize_t first, const auto& cellOf) {
        const std::size_t columns = fileRows == 0 ? 0 : cells.size() / fileRows;
        for (std::size_t column = 0; column < columns; ++column) {
            std::transform(cells.begin() + static_cast<std::ptrdiff_t>(column * fileRows),
                           cells.begin() + static_cast<std::ptrdiff_t>((column + 1) * fileRows),
                           block + static_cast<py::ssize_t>(column) * rows + first, cellOf);
        }
    };
    const auto same = [](auto cell) { return cell; };
    auto* integerAt = integers.mutable_data();
    auto* integerMissingAt = reinterpret_cast<unsigned char*>(integersMissing.mutable_data());
    auto* realAt = reals.mutable_data();
    auto* flagAt = reinterpret_cast<unsigned char*>(flags.mutable_data());
    auto* flagMissingAt = reinterpret_cast<unsigned char*>(flagsMissing.mutable_data());
    auto* codeAt = textCodes.mutable_data();
    {
        py::gil_scoped_release release;
        inThreads(files.size(), jobs, [&](std::size_t i, std::size_t) {
            FileCells& file = *files[i];
            const py::ssize_t first = firsts[i];
            copy(integerAt, file.integers, file.rows, first, same);
            copy(integerMissingAt, file.integersMissing, file.rows, first, same);
            copy(realAt, file.reals, file.rows, first, same);
            copy(flagAt, file.flags, file.rows, first, same);
            copy(flagMissingAt, file.flagsMissing, file.rows, first, same);
            copy(codeAt, file.textCells, file.rows, first, [&](std::uint32_t cell) {
                return cell == FileCells::kNoText ? 0 : fileCodes[i][cell];
            });
            file = FileCells();
        });
    }
    return py::make_tuple(integers, integersMissing, reals, flags, flagsMissing, textCodes,
                          objectArray(std::move(texts)));
}

}  // namespace examview
