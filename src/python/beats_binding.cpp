#include "python/beats_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "beats/beat_analysis.h"
#include "beats/beat_columns.h"
#include "beats/beat_options.h"
#include "beats/beats_json.h"
#include "corrections/corrected_beats.h"
#include "exam/in_out_error.h"
#include "exam/shown_text.h"
#include "python/beat_arguments.h"
#include "python/exam_binding.h"
#include "python/file_names.h"

namespace py = pybind11;

namespace examview {

namespace {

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

// How many columns of each kind the beats table has, in the order of BeatCellKind.
std::array<py::ssize_t, 4> columnCounts() {
    std::array<py::ssize_t, 4> counts{};
    for (const BeatColumn& column : beatColumns()) {
        ++counts[static_cast<std::size_t>(column.kind)];
    }
    return counts;
}

// The beats table's cells as pandas keeps them, one block of rows per kind of column, each row a
// column in the order of beatColumns(): sample numbers with their missing marks, reals (NaN where
// missing), flags with their missing marks, and texts after a row of the file's name. A table
// made of these blocks needs no Python object per cell but for the texts.
py::tuple cellBlocks(const std::string& file, const std::vector<Beat>& beats) {
    static const std::array<py::ssize_t, 4> counts = columnCounts();
    const auto rows = static_cast<py::ssize_t>(beats.size());
    const auto count = [](BeatCellKind kind) { return counts[static_cast<std::size_t>(kind)]; };
    py::array_t<long long> integers({count(BeatCellKind::Integer), rows});
    py::array_t<bool> integersMissing({count(BeatCellKind::Integer), rows});
    py::array_t<double> reals({count(BeatCellKind::Real), rows});
    py::array_t<bool> flags({count(BeatCellKind::Flag), rows});
    py::array_t<bool> flagsMissing({count(BeatCellKind::Flag), rows});
    py::array texts(py::dtype("O"), {count(BeatCellKind::Text) + 1, rows});
    auto integerAt = integers.mutable_unchecked<2>();
    auto integerMissingAt = integersMissing.mutable_unchecked<2>();
    auto realAt = reals.mutable_unchecked<2>();
    auto flagAt = flags.mutable_unchecked<2>();
    auto flagMissingAt = flagsMissing.mutable_unchecked<2>();
    auto** textAt = static_cast<PyObject**>(texts.mutable_data());
    // Every slot of the new object array holds a reference (None or nothing), given up here.
    const auto setText = [&](py::ssize_t row, py::ssize_t beat, py::object text) {
        PyObject*& slot = textAt[row * rows + beat];
        Py_XDECREF(slot);
        slot = text.release().ptr();
    };
    const py::str fileName(withInvalidUtf8Escaped(file));
    for (py::ssize_t i = 0; i < rows; ++i) {
        setText(0, i, fileName);
    }
    std::array<py::ssize_t, 4> row{};
    for (const BeatColumn& column : beatColumns()) {
        const py::ssize_t r = row[static_cast<std::size_t>(column.kind)]++;
        for (py::ssize_t i = 0; i < rows; ++i) {
            const BeatCell cell = column.cell(beats[static_cast<std::size_t>(i)]);
            switch (column.kind) {
                case BeatCellKind::Integer:
                    integerMissingAt(r, i) = !std::holds_alternative<long long>(cell);
                    integerAt(r, i) = integerMissingAt(r, i) ? 0 : std::get<long long>(cell);
                    break;
                case BeatCellKind::Real:
                    realAt(r, i) = std::holds_alternative<double>(cell)
                                       ? std::get<double>(cell)
                                       : std::numeric_limits<double>::quiet_NaN();
                    break;
                case BeatCellKind::Flag:
                    flagMissingAt(r, i) = !std::holds_alternative<bool>(cell);
                    flagAt(r, i) = !flagMissingAt(r, i) && std::get<bool>(cell);
                    break;
                case BeatCellKind::Text: {
                    // The same few texts stand on many beats: one object each, so that a table
                    // holds, and a worker sends, each text once.
                    PyObject* text = py::str(std::get<std::string>(cell)).release().ptr();
                    PyUnicode_InternInPlace(&text);
                    setText(r + 1, i, py::reinterpret_steal<py::object>(text));
                    break;
                }
            }
        }
    }
    return py::make_tuple(integers, integersMissing, reals, flags, flagsMissing, texts);
}

// A JSON value of the core as the Python value json.loads would make of its text; a number that
// is not finite is null there too.
py::object pythonOf(const nlohmann::ordered_json& json) {
    switch (json.type()) {
        case nlohmann::ordered_json::value_t::boolean:
            return py::bool_(json.get<bool>());
        case nlohmann::ordered_json::value_t::number_integer:
            return py::int_(json.get<long long>());
        case nlohmann::ordered_json::value_t::number_unsigned:
            return py::int_(json.get<unsigned long long>());
        case nlohmann::ordered_json::value_t::number_float: {
            const double value = json.get<double>();
            return std::isfinite(value) ? py::object(py::float_(value)) : py::object(py::none());
        }
        case nlohmann::ordered_json::value_t::string:
            return py::str(json.get_ref<const std::string&>());
        case nlohmann::ordered_json::value_t::array: {
            py::list list;
            for (const auto& item : json) {
                list.append(pythonOf(item));
            }
            return std::move(list);
        }
        case nlohmann::ordered_json::value_t::object: {
            py::dict dict;
            for (const auto& [key, value] : json.items()) {
                dict[py::str(key)] = pythonOf(value);
            }
            return std::move(dict);
        }
        default:
            return py::none();
    }
}

// The beats of one examination: the blocks of cells of its table, and `examtool beats`'s JSON
// object without its beats (file, rate, corrections, average and summary).
py::tuple beatTable(const py::handle& source, std::optional<double> givenRateHz,
                    const py::kwargs& keywords) {
    const BeatArguments options = beatArgumentsOf(keywords);
    const PyExam exam = examOf(source);
    const std::optional<std::size_t> row = options.rowFor(exam.file);
    const Calibration calibration = options.calibrationWith(row);
    const double rateHz = options.rateWith(row, givenRateHz, exam.file);
    std::optional<BeatAnalysis> analysis;
    std::vector<std::string> warnings = examinationWarnings(exam);
    nlohmann::ordered_json json;
    {
        py::gil_scoped_release release;
        CorrectedBeats corrected = analyzeCorrected(*exam.record, exam.file, rateHz, calibration,
                                                    options.beat, options.corrections);
        for (std::string& warning : corrected.outcomeWarnings())
            warnings.push_back(std::move(warning));
        analysis = std::move(corrected.analysis);
        // The beats go into the table, not the JSON object, and come back after it.
        std::vector<Beat> beats = std::move(analysis->beats);
        analysis->beats.clear();
        json = beatsJson(exam.file, rateHz, analysis, std::nullopt, corrected.correctionsFile,
                         corrected.warnings);
        analysis->beats = std::move(beats);
    }
    warnUser(warnings);
    py::object rest = pythonOf(json);
    rest["sheet_row"] = row ? py::object(py::int_(*row)) : py::object(py::none());
    return py::make_tuple(cellBlocks(exam.file, analysis->beats), rest);
}

}  // namespace

void bindBeats(py::module_& module) {
    module.def(
        "beat_columns",
        [] {
            py::list columns;
            for (const BeatColumn& column : beatColumns()) {
                columns.append(py::make_tuple(column.name, kindName(column.kind)));
            }
            return columns;
        },
        "The beats table's columns after the file's name: (name, kind) as in the CSV of "
        "`examtool beats`");
    module.def(
        "check_beat_options",
        [](std::optional<double> rateHz, const py::list& paths, const py::kwargs& keywords) {
            // A name no file can have (a NUL) is that file's own error later, and matches no row.
            std::vector<std::string> inputs;
            for (const py::handle path : paths) {
                try {
                    inputs.push_back(fileNameOf(path));
                } catch (const InOutError&) {
                    inputs.emplace_back();
                }
            }
            const BeatArguments options = beatArgumentsOf(keywords);
            if (const std::string error =
                    correctionsChoiceError(options.corrections, inputs.size());
                !error.empty()) {
                throw py::value_error(error);
            }
            // The sheet's rows for the inputs together, as examtool matches them, and the rate
            // that each input then needs.
            std::vector<std::optional<std::size_t>> rowOf(inputs.size());
            std::string unusedRows;
            if (options.sheet) {
                std::vector<std::size_t> unused;
                rowOf =
                    matchCalibrationRows(options.sheet->rows, inputs, options.sheet->path, unused);
                unusedRows = unusedRowsText(options.sheet->rows, unused, options.sheet->path);
            }
            for (std::size_t i = 0; i < inputs.size(); ++i) {
                options.rateWith(rowOf[i], rateHz, inputs[i]);
            }
            // The core's own check of the rate, on a record that holds no beats.
            py::gil_scoped_release release;
            analyzeBeats(ExamRecord{}, rateHz.value_or(kMinRateHz), options.calibration,
                         options.beat);
            return unusedRows;
        },
        py::arg("rate"), py::arg("inputs"),
        "Raises what beats() raises for this rate (None: the calibration sheet's) and these "
        "options for the paths `inputs` together: for a corrections file given for several, "
        "and for a calibration sheet whose rows do not match them one to one; returns what "
        "examtool tells of the sheet's rows that name none of them, or \"\"");
    module.def("beat_table", &beatTable, py::arg("exam"), py::arg("rate"),
               "The blocks of cells of the beats table of an examination (the kinds' rows: "
               "integers and their missing marks, reals, flags and their missing marks, the "
               "file's name and the texts) and the rest of `examtool beats`'s JSON object, with "
               "sheet_row, the index of the calibration sheet's row that named the file, or "
               "None; rate None takes the row's rate");
}

}  // namespace examview
