#include "python/beats_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <unordered_map>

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
#include "python/beat_cells.h"
#include "python/exam_binding.h"
#include "python/file_names.h"
#include "python/pickled_json.h"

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

// A column's name in Python: a sample number's says that it is one.
std::string pythonColumnName(const BeatColumn& column) {
    return isSampleNumber(column) ? std::string(column.name) + "_sample" : column.name;
}

// The texts of a call, each one Python object, so that a table holds, and a worker sends, each
// text once, and the keys of many files' dicts are made once.
class PythonTexts {
  public:
    const py::str& of(const std::string& text) {
        auto [at, isNew] = made_.try_emplace(text);
        if (isNew) {
            at->second = py::str(text);
        }
        return at->second;
    }

  private:
    std::unordered_map<std::string, py::str> made_;
};

// A new object array of `items`.
py::array objectArray(std::vector<py::object> items) {
    py::array array(py::dtype("O"),
                    std::vector<py::ssize_t>{static_cast<py::ssize_t>(items.size())});
    auto** slots = static_cast<PyObject**>(array.mutable_data());
    // Every slot of a new object array holds a reference (to None), replaced here.
    for (std::size_t i = 0; i < items.size(); ++i) {
        Py_XDECREF(slots[i]);
        slots[i] = items[i].release().ptr();
    }
    return array;
}

// Runs work(item, thread) for each of `count` items in up to `jobs` threads of the core's own
// (`thread` counted from 0), each thread taking the items in their order; Python's lock must
// be released.
void inThreads(std::size_t count, std::size_t jobs,
               const std::function<void(std::size_t, std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    const auto run = [&](std::size_t thread) {
        for (std::size_t item = next++; item < count; item = next++) {
            work(item, thread);
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t thread = 1; thread < std::min(jobs, count); ++thread) {
        threads.emplace_back(run, thread);
    }
    run(0);
    for (std::thread& thread : threads) {
        thread.join();
    }
}

// The beats table's cells of `files`, their rows one after another, one block of rows per kind
// of column, each row a column in the order of beatColumns(): sample numbers with their missing
// marks, reals (NaN where missing), flags with their missing marks; then the texts as indices
// into the last, an array of each text once after None (index 0), their first row the files'
// names. No Python object per cell: the blocks are copies of the files' cells, made (and the
// cells freed) in `jobs` threads with Python's lock released.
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

// Python's collector of cycles paused while it lives: the values of many files are many
// containers, none in a cycle, which the collector would go through again and again.
class CollectorPaused {
  public:
    CollectorPaused() : collecting_(PyGC_Disable() != 0) {}
    ~CollectorPaused() {
        if (collecting_) {
            PyGC_Enable();
        }
    }
    CollectorPaused(const CollectorPaused&) = delete;
    CollectorPaused& operator=(const CollectorPaused&) = delete;

  private:
    bool collecting_;
};

// The list that `pickle` (pickledList's) holds.
py::list unpickled(const std::string& pickle) {
    const CollectorPaused paused;
    return py::module_::import("pickle").attr("loads")(
        py::memoryview::from_memory(pickle.data(), static_cast<py::ssize_t>(pickle.size())));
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
    // The line examtool writes, read back as the values that the Python objects are made of.
    result.rest =
        nlohmann::ordered_json::parse(beatsJsonLine(file, settings.rateHz, analysis, std::nullopt,
                                                    corrected.correctionsFile, corrected.warnings));
    return result;
}

// A list of texts as a Python tuple.
py::tuple pythonTexts(const std::vector<std::string>& texts, PythonTexts& made) {
    py::tuple tuple(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        PyTuple_SET_ITEM(tuple.ptr(), static_cast<py::ssize_t>(i),
                         made.of(texts[i]).inc_ref().ptr());
    }
    return tuple;
}

// The Python value of the rest of a file's beats, with its warnings and sheet_row, the index of
// the calibration sheet's row that named the file, or None.
py::object pythonRest(const FileBeats& beats, std::optional<std::size_t> row) {
    std::string pushed;
    appendPickled(pushed, beats.rest);
    py::object rest = unpickled(pickledList({&pushed}))[0];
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
    FileCells cells;
    {
        py::gil_scoped_release release;
        beats = analyzeFile(jobInputOf(exam), exam.file, settings, options);
        cells = cellsOf(exam.file, &beats.beats, {});
    }
    return py::make_tuple(cellBlocks({&cells}, 1), pythonRest(beats, settings.row));
}

// The reasons of the row of a file of an archive without beats.
constexpr const char* kNoBeats = "no beats found";

// The texts that each thread of a batch keeps in the pickle's memo (the summaries' keys and
// common texts, which its first files hold), and the most of all threads, which bounds the
// memo that Python's unpickler makes.
constexpr std::uint32_t kMemoPerThread = 1024;
constexpr std::uint32_t kMemoOfAll = 1 << 16;

// A file of a batch: its cells, and its outcome (the count of its beats and the rest of them),
// or its error as the ExamError's message.
struct BatchFile {
    std::string name;
    std::string source;  // the name, below the caller's folder where it is relative
    FileSettings settings;
    std::optional<FileBeats> beats;  // without the beats themselves, which are in the cells
    std::size_t beatCount = 0;
    std::string error;
    FileCells cells;
    std::string values;  // the opcodes that push its summary and calibration (None, None)
};

// Reads and analyses the files and makes their cells in `jobs` threads of the core's own,
// Python's lock released for the whole batch; a file's failure is its error and the others go
// on.
void analyzeBatch(std::vector<BatchFile>& files, const BeatArguments& options, std::size_t jobs) {
    const std::size_t threadCount = std::max<std::size_t>(1, std::min(jobs, files.size()));
    const auto memoSize =
        static_cast<std::uint32_t>(std::min<std::size_t>(kMemoPerThread, kMemoOfAll / threadCount));
    std::vector<PickleMemo> memos;
    for (std::size_t thread = 0; thread < threadCount; ++thread) {
        memos.emplace_back(static_cast<std::uint32_t>(thread) * memoSize, memoSize);
    }
    py::gil_scoped_release release;
    // Each thread takes the files in their order, so that its memo's texts are kept by a file
    // of the pickle before the files that take them.
    inThreads(files.size(), jobs, [&](std::size_t i, std::size_t thread) {
        BatchFile& file = files[i];
        PickleMemo& memo = memos[thread];
        if (file.error.empty()) {
            try {
                file.beats =
                    analyzeFile(JobInput::atPath(file.source), file.name, file.settings, options);
                // An archive keeps the summary, not the averaged beat's waveforms.
                file.beats->rest.erase("average");
            } catch (const std::exception& error) {
                file.error = shownInMessage(error.what());
            }
        }
        file.beatCount = file.beats ? file.beats->beats.size() : 0;
        file.cells = cellsOf(file.name, file.beatCount != 0 ? &file.beats->beats : nullptr,
                             file.beats ? kNoBeats : "");
        if (file.beats) {
            appendPickled(file.values, file.beats->rest.at("summary"), &memo);
            appendPickled(file.values, file.beats->rest.at("calibration"), &memo);
            file.beats->beats = {};
            file.beats->rest = {};
        } else {
            appendPickled(file.values, nullptr);
            appendPickled(file.values, nullptr);
        }
    });
}

// The files' outcomes as columns, one cell a file: their beats' counts, errors (None where
// none), warnings (a tuple of texts each), summaries and calibrations (None where it failed).
py::dict outcomeColumns(const std::vector<BatchFile>& files) {
    PythonTexts texts;
    py::array_t<long long> beats(static_cast<py::ssize_t>(files.size()));
    std::vector<py::object> errors;
    std::vector<py::object> warnings;
    std::vector<const std::string*> values;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const BatchFile& file = files[i];
        beats.mutable_at(static_cast<py::ssize_t>(i)) = static_cast<long long>(file.beatCount);
        errors.push_back(file.beats ? py::object(py::none()) : py::object(texts.of(file.error)));
        warnings.push_back(file.beats ? pythonTexts(file.beats->warnings, texts) : py::tuple());
        values.push_back(&file.values);
    }
    // Each file's summary, then its calibration.
    const py::list both = unpickled(pickledList(values));
    py::dict columns;
    columns["beats"] = beats;
    columns["error"] = objectArray(std::move(errors));
    columns["warnings"] = objectArray(std::move(warnings));
    columns["summary"] = both[py::slice(0, static_cast<py::ssize_t>(both.size()), 2)];
    columns["calibration"] = both[py::slice(1, static_cast<py::ssize_t>(both.size()), 2)];
    return columns;
}

py::tuple beatTables(const py::iterable& paths, const py::handle& givenRate, std::size_t jobs,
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
    std::vector<FileCells*> cells;
    for (BatchFile& file : files) {
        cells.push_back(&file.cells);
    }
    return py::make_tuple(cellBlocks(cells, jobs), outcomeColumns(files));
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
               "integers and their missing marks, reals, flags and their missing marks, then the "
               "texts' indices into the last block, each text once after None, the file's name "
               "their first row; sample numbers from 0) and the rest of `examtool beats`'s JSON "
               "object, with its warnings and sheet_row, the index of the calibration sheet's "
               "row that named the file, or None; rate None takes the row's rate");
    module.def("beat_tables", &beatTables, py::arg("paths"), py::arg("rate"), py::arg("jobs"),
               py::arg("folder") = py::none(),
               "The files at `paths` (a relative one read below `folder`, named as given), read "
               "and analysed in `jobs` native threads with Python's lock released for the whole "
               "batch: the blocks of one table of their rows, as beat_table's (a file without "
               "beats, or that fails, one row of missing cells, \"no beats found\" its reasons "
               "for the first), and the files' outcomes as columns, a cell each: beats (their "
               "count), error (the ExamError's message or None), warnings (a tuple), summary "
               "and calibration (None where it failed)");
}

}  // namespace examview
