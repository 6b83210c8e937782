#include "python/beats_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "beats/beat_analysis.h"
#include "beats/beat_columns.h"
#include "beats/beat_options.h"
#include "beats/beats_json.h"
#include "beats/rate_range.h"
#include "corrections/corrected_beats.h"
#include "exam/in_out_error.h"
#include "exam/shown_text.h"
#include "jobs/beats_job.h"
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

// The columns whose cells are sample numbers: counted from 1 in the CSV and the JSON, from 0 in
// Python, where they index Exam.channels.
bool isSampleNumber(const BeatColumn& column) {
    static const std::set<std::string> kSampleColumns{"q", "r", "b", "b_tangent", "c", "x"};
    return kSampleColumns.count(column.name) != 0;
}

// A column's name in Python: a sample number's says that it is one.
std::string pythonColumnName(const BeatColumn& column) {
    return isSampleNumber(column) ? std::string(column.name) + "_sample" : column.name;
}

// How many columns of each kind the beats table has, in the order of BeatCellKind.
std::array<py::ssize_t, 4> columnCounts() {
    std::array<py::ssize_t, 4> counts{};
    for (const BeatColumn& column : beatColumns()) {
        ++counts[static_cast<std::size_t>(column.kind)];
    }
    return counts;
}

// The rows of one file in a table: one per beat, or, for a file of an archive that has none, one
// row of missing cells, with `reason` in its reasons ("" for a file that failed).
struct FileRows {
    std::string file;
    const std::vector<Beat>* beats = nullptr;  // none: the row of missing cells
    std::string reason;

    std::size_t count() const { return beats != nullptr ? beats->size() : 1; }
};

// The beats table's cells, one block of rows per kind of column, each row a column in the order
// of beatColumns(): sample numbers with their missing marks, reals (NaN where missing), flags
// with their missing marks, and texts after a row of the files' names. The blocks need no Python
// object per cell but for the texts, and the columns are views of their rows.
py::tuple cellBlocks(const std::vector<FileRows>& files) {
    static const std::array<py::ssize_t, 4> counts = columnCounts();
    py::ssize_t rows = 0;
    for (const FileRows& file : files) {
        rows += static_cast<py::ssize_t>(file.count());
    }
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
    // The same few texts stand on many rows: one object each, so that a table holds, and a
    // worker sends, each text once.
    std::map<std::string, py::object> made;
    const auto textOf = [&](const std::string& text) -> const py::object& {
        auto [at, isNew] = made.try_emplace(text);
        if (isNew) {
            at->second = py::str(text);
        }
        return at->second;
    };
    // Every slot of the new object array holds a reference (None or nothing), replaced here.
    const auto setText = [&](py::ssize_t row, py::ssize_t at, const py::object& text) {
        PyObject*& slot = textAt[row * rows + at];
        Py_XDECREF(slot);
        slot = text.inc_ref().ptr();
    };
    py::ssize_t first = 0;
    for (const FileRows& file : files) {
        const auto fileCount = static_cast<py::ssize_t>(file.count());
        const py::object& fileName = textOf(withInvalidUtf8Escaped(file.file));
        for (py::ssize_t i = first; i < first + fileCount; ++i) {
            setText(0, i, fileName);
        }
        std::array<py::ssize_t, 4> row{};
        for (const BeatColumn& column : beatColumns()) {
            const py::ssize_t r = row[static_cast<std::size_t>(column.kind)]++;
            const long long base = isSampleNumber(column) ? 1 : 0;
            for (py::ssize_t i = first; i < first + fileCount; ++i) {
                const BeatCell cell =
                    file.beats != nullptr
                        ? column.cell((*file.beats)[static_cast<std::size_t>(i - first)])
                        : BeatCell();
                switch (column.kind) {
                    case BeatCellKind::Integer:
                        integerMissingAt(r, i) = !std::holds_alternative<long long>(cell);
                        integerAt(r, i) =
                            integerMissingAt(r, i) ? 0 : std::get<long long>(cell) - base;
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
                    case BeatCellKind::Text:
                        if (std::holds_alternative<std::string>(cell)) {
                            setText(r + 1, i, textOf(std::get<std::string>(cell)));
                        } else if (column.name == std::string("reasons") && !file.reason.empty()) {
                            setText(r + 1, i, textOf(file.reason));
                        }
                        break;
                }
            }
        }
        first += fileCount;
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

// One examination's beats as the core gives them, made without Python's lock: its beats, and
// `examtool beats`'s JSON object without them (file, rate, calibration, corrections, average and
// summary), with its warnings in words for the user.
struct FileBeats {
    std::vector<Beat> beats;
    nlohmann::ordered_json rest;
    std::vector<std::string> warnings;
};

// What one file of a call needs besides its examination: where a sheet's row took it.
struct FileSettings {
    std::optional<std::size_t> row;
    Calibration calibration;
    double rateHz = 0;
};

FileSettings settingsFor(const BeatArguments& options, const std::string& file,
                         std::optional<double> givenRateHz) {
    FileSettings settings;
    settings.row = options.rowFor(file);
    settings.calibration = options.calibrationWith(settings.row);
    settings.rateHz = options.rateWith(settings.row, givenRateHz, file);
    return settings;
}

// `input` is the examination and where its corrections lie beside it; `file` is its name in the
// table and the JSON. The warnings are those examtool tells, the implausible marks in the
// analysis's own words.
FileBeats analyzeFile(const JobInput& input, const std::string& file, const FileSettings& settings,
                      const BeatArguments& options) {
    BeatsOutcome outcome;
    beatsJob(input,
             FileOptions{settings.rateHz, settings.calibration, options.beat, options.corrections},
             outcome);
    FileBeats result;
    for (const std::string& warning : outcome.warnings.texts(englishText)) {
        result.warnings.push_back(shownInMessage(warning));
    }
    // The beats go into the table, not the JSON object.
    CorrectedBeats& corrected = *outcome.beats;
    std::optional<BeatAnalysis> analysis = std::move(corrected.analysis);
    result.beats = std::move(analysis->beats);
    analysis->beats.clear();
    result.rest = beatsJson(file, settings.rateHz, analysis, std::nullopt,
                            corrected.correctionsFile, corrected.warnings);
    return result;
}

// The Python value of the rest of a file's beats, with its warnings and sheet_row, the index of
// the calibration sheet's row that named the file, or None.
py::object pythonRest(const FileBeats& beats, std::optional<std::size_t> row) {
    py::object rest = pythonOf(beats.rest);
    rest["sheet_row"] = row ? py::object(py::int_(*row)) : py::object(py::none());
    rest["warnings"] = py::cast(beats.warnings);
    return rest;
}

py::tuple beatTable(const py::handle& source, const py::handle& givenRate,
                    const py::kwargs& keywords) {
    const std::optional<double> givenRateHz = rateOf(givenRate);
    const BeatArguments options = beatArgumentsOf(keywords);
    const PyExam exam = examOf(source);
    const FileSettings settings = settingsFor(options, exam.file, givenRateHz);
    FileBeats beats;
    {
        py::gil_scoped_release release;
        beats = analyzeFile(jobInputOf(exam), exam.file, settings, options);
    }
    return py::make_tuple(cellBlocks({FileRows{exam.file, &beats.beats, {}}}),
                          pythonRest(beats, settings.row));
}

// The reasons of the row of a file of an archive without beats.
constexpr const char* kNoBeats = "no beats found";

// A file of a batch: its beats, or its error as the ExamError's message.
struct BatchFile {
    std::string name;
    std::string source;  // the name, below the caller's folder where it is relative
    FileSettings settings;
    std::optional<FileBeats> beats;
    std::string error;
};

// Reads and analyses the files in `jobs` threads of the core's own, Python's lock released for
// the whole batch; a file's failure is its error and the others go on.
void analyzeBatch(std::vector<BatchFile>& files, const BeatArguments& options, std::size_t jobs) {
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < files.size(); i = next++) {
            BatchFile& file = files[i];
            if (!file.error.empty()) {
                continue;
            }
            try {
                file.beats =
                    analyzeFile(JobInput::atPath(file.source), file.name, file.settings, options);
                // An archive keeps the summary, not the averaged beat's waveforms.
                file.beats->rest.erase("average");
            } catch (const std::exception& error) {
                file.error = shownInMessage(error.what());
            }
        }
    };
    py::gil_scoped_release release;
    std::vector<std::thread> threads;
    for (std::size_t t = 1; t < std::min(jobs, files.size()); ++t) {
        threads.emplace_back(work);
    }
    work();
    for (std::thread& thread : threads) {
        thread.join();
    }
}

py::list beatTables(const py::iterable& paths, const py::handle& givenRate, std::size_t jobs,
                    const py::handle& folder, const py::kwargs& keywords) {
    if (jobs == 0) {
        throw py::value_error("jobs must be at least 1");
    }
    const std::optional<double> givenRateHz = rateOf(givenRate);
    const BeatArguments options = beatArgumentsOf(keywords);
    const std::string base = folder.is_none() ? std::string() : fileNameOf(folder);
    std::vector<BatchFile> files;
    for (const py::handle path : paths) {
        BatchFile file;
        try {
            file.name = fileNameOf(path);
            const bool relative = !file.name.empty() && file.name[0] != '/' && file.name != "-";
            file.source = relative && !base.empty() ? base + "/" + file.name : file.name;
            file.settings = settingsFor(options, file.name, givenRateHz);
        } catch (const InOutError& error) {
            file.name = nameBytesOf(path);
            file.error = shownInMessage(error.what());
        }
        files.push_back(std::move(file));
    }
    analyzeBatch(files, options, jobs);
    std::vector<FileRows> rows;
    py::list outcomes;
    for (const BatchFile& file : files) {
        const bool hasBeats = file.beats && !file.beats->beats.empty();
        rows.push_back(
            {file.name, hasBeats ? &file.beats->beats : nullptr, file.beats ? kNoBeats : ""});
        outcomes.append(py::make_tuple(hasBeats ? file.beats->beats.size() : 0,
                                       file.beats ? pythonRest(*file.beats, file.settings.row)
                                                  : py::object(py::str(file.error))));
    }
    return py::make_tuple(cellBlocks(rows), outcomes);
}

}  // namespace

void bindBeats(py::module_& module) {
    module.def(
        "beat_columns",
        [] {
            py::list columns;
            for (const BeatColumn& column : beatColumns()) {
                columns.append(py::make_tuple(pythonColumnName(column), kindName(column.kind)));
            }
            return columns;
        },
        "The beats table's columns after the file's name: (name, kind) as in the CSV of "
        "`examtool beats`, but for the sample numbers (q_sample for q, ...), counted from 0");
    module.def(
        "check_beat_options",
        [](const py::handle& rate, const py::list& paths, const py::kwargs& keywords) {
            const std::optional<double> rateHz = rateOf(rate);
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
            analyzeBeats(ExamRecord{}, rateHz.value_or(kRateRange.lowHz), options.calibration,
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
               "file's name and the texts; sample numbers from 0) and the rest of `examtool "
               "beats`'s JSON object, with its warnings and sheet_row, the index of the "
               "calibration sheet's row that named the file, or None; rate None takes the row's "
               "rate");
    module.def("beat_tables", &beatTables, py::arg("paths"), py::arg("rate"), py::arg("jobs"),
               py::arg("folder") = py::none(),
               "The files at `paths` (a relative one read below `folder`, named as given), read "
               "and analysed in `jobs` native threads with Python's lock released for the whole "
               "batch: the blocks of one table of their rows (a file without beats, or that "
               "fails, one row of missing cells, \"no beats found\" its reasons for the first), "
               "and for each file (its beats, the rest of beat_table but the average, or its "
               "ExamError's message)");
}

}  // namespace examview
