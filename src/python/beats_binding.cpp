#include "python/beats_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <optional>

#include "beats/beat_analysis.h"
#include "beats/beat_columns.h"
#include "beats/beat_options.h"
#include "beats/beats_json.h"
#include "beats/rate_range.h"
#include "corrections/corrected_beats.h"
#include "exam/in_out_error.h"
#include "exam/shown_text.h"
#include "jobs/beats_job.h"
#include "jobs/in_threads.h"
#include "python/beat_arguments.h"
#include "python/beat_cells.h"
#include "python/cell_blocks.h"
#include "python/exam_binding.h"
#include "python/file_names.h"
#include "python/pickled_json.h"
#include "python/python_objects.h"

namespace py = pybind11;

namespace examview {

namespace {

// One examination's beats as the core gives them, made without Python's lock: its beats, and
// `examtool beats`'s JSON line without them (file, rate, calibration, corrections, average and
// summary), with its warnings in words for the user.
struct FileBeats {
    std::vector<Beat> beats;
    std::string rest;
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
    // The line examtool writes, which the Python objects are made of as it is read.
    result.rest = beatsJsonLine(file, settings.rateHz, analysis, std::nullopt,
                                corrected.correctionsFile, corrected.warnings);
    return result;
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
            } catch (const std::exception& error) {
                file.error = shownInMessage(error.what());
            }
        }
        file.beatCount = file.beats ? file.beats->beats.size() : 0;
        file.cells = cellsOf(file.name, file.beatCount != 0 ? &file.beats->beats : nullptr,
                             file.beats ? kNoBeats : "");
        // An archive keeps the summary and the calibration, not the averaged beat's waveforms;
        // a file without beats has neither.
        appendPickledMembers(file.values, file.beats ? file.beats->rest : "{}",
                             {"summary", "calibration"}, &memo);
        if (file.beats) {
            file.beats->beats = {};
            std::string().swap(file.beats->rest);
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
