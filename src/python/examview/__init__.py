"""Examinations as numpy arrays, their beats as pandas tables, archives on Dask.

The module binds Examview's core: every value comes from the same code as examtool's.

    exam = examview.read("ivanov.dat")       # header fields and exam.channels, int16 (3, 7000)
    examview.analyze(exam)                   # the JSON object of `examtool analyze`
    examview.beats(exam, 1000, icg_gain=0.0005, z0=25)  # the rows of `examtool beats --csv`
    examview.beats(exam, 1000, calibration="sheet.csv", corrections="none")
    examview.archive(paths, 1000, jobs=8)    # the beats of many files, one table
    examview.archive(paths, 1000, client=dask_client)   # the same on a Dask cluster
    examview.reactivity("sheet.csv", baseline="rest", rate=1000)  # conditions against a baseline

Sample numbers (the columns q_sample, r_sample, b_sample, b_tangent_sample, c_sample, x_sample)
count from 0 and index exam.channels: exam.channels[1, frame.c_sample] is channel 2 at each C.
examtool's CSV and JSON and the corrections files count them from 1 (their q is q_sample + 1).
"""

import json
import math
import os
import warnings

import numpy
import pandas

from examview._examview import (  # noqa: F401
    CalibrationSheet,
    Exam,
    ExamError,
    ExamFileError,
    __version__,
    analyze,
    beat_columns,
    beat_table,
    beat_tables,
    check_beat_options,
    export,
    file_text,
    read,
    reactivity_lines,
)

__all__ = ["CalibrationSheet", "Exam", "ExamError", "ExamFileError", "__version__", "analyze", "archive",
           "beat_columns", "beat_table", "beat_tables", "beats", "check_beat_options", "export",
           "file_text", "reactivity", "reactivity_lines", "read"]

_COLUMNS = beat_columns()
_KINDS = [kind for _, kind in _COLUMNS]


def _columns(blocks):
    """The file's names and the columns of beat_table's blocks by name, in the table's order
    after the file's."""
    integers, integers_missing, reals, flags, flags_missing, codes, values = blocks
    texts = values[codes]
    made = {"integer": iter(map(pandas.arrays.IntegerArray, integers, integers_missing)),
            "real": iter(reals),
            "flag": iter(map(pandas.arrays.BooleanArray, flags, flags_missing)),
            "text": iter(texts[1:])}
    return texts[0], {name: next(made[kind]) for name, kind in _COLUMNS}


def _frame(blocks, before=(), after=()):
    """The table of beat_table's blocks: the file's name, the columns `before`, the beats'
    columns, then the columns `after` (each a (name, array) pair)."""
    files, columns = _columns(blocks)
    return pandas.DataFrame({"file": files, **dict(before), **columns, **dict(after)}, copy=False)


def _with_sheet(options):
    """The options with their calibration sheet read, and the sheet (None without one)."""
    sheet = options.get("calibration")
    if sheet is not None and not isinstance(sheet, CalibrationSheet):
        sheet = CalibrationSheet(sheet)
        options = dict(options, calibration=sheet)
    return options, sheet


def _warn(texts, stacklevel=3):
    """Each of `texts` that is not empty as a UserWarning to the caller of the caller."""
    for text in texts:
        if text:
            warnings.warn(text, UserWarning, stacklevel=stacklevel)


def beats(exam, rate=None, *, b_rule=None, icg_gain=None, z0=None, rho=None, cvp=None,
          calibration=None, corrections=None):
    """The beats of an examination (an Exam, a path or bytes) at `rate` Hz as a DataFrame.

    One row per beat, the columns of `examtool beats --csv` with the same names and units, but
    for the sample numbers: q_sample, r_sample, b_sample, b_tangent_sample, c_sample and
    x_sample count from 0 and index exam.channels (the CSV's q is q_sample + 1). The reasons and
    implausible columns hold the reasons' texts, "; " between them.
    .attrs["summary"] and .attrs["average"] hold the JSON's summary and averaged beat (each
    reason there a {"code": ..., "text": ...} dict), .attrs["calibration"] and
    .attrs["rate_hz"] what the values were computed with, .attrs["corrections"] the
    corrections followed ({"file": ..., "warnings": [...]}) or None, and .attrs["warnings"] the
    file's warnings, each also a UserWarning.
    Keyword options are the command's, "-" written "_": b_rule, icg_gain, z0, rho, cvp;
    calibration, a calibration sheet's path (or a CalibrationSheet), whose row for the file
    stands for them and for `rate` (None: the row must give it), and whose rows that name
    another file are a UserWarning, as examtool tells of them; corrections, None for
    NAME.beats.json beside an examination read from a path (when it is there), "none" or False
    for none, or the path of a corrections file.
    A corrections file or sheet that cannot be read or is not one is an ExamError.
    """
    options, sheet = _with_sheet(dict(b_rule=b_rule, icg_gain=icg_gain, z0=z0, rho=rho, cvp=cvp,
                                      calibration=calibration, corrections=corrections))
    blocks, rest = beat_table(exam, rate, **options)
    row = rest.pop("sheet_row")
    if sheet is not None:
        _warn([sheet.unused_warning([] if row is None else [row])])
    frame = _frame(blocks)
    for name in ("summary", "average", "calibration", "rate_hz", "corrections", "warnings"):
        frame.attrs[name] = rest[name]
    _warn(rest["warnings"])
    return frame


def _archive_part(paths, rate, options, folder, jobs=1):
    """The blocks of the rows of the files at `paths` and the files' outcomes as columns,
    relative paths read below the caller's `folder` (a worker runs in a folder of its own).
    Arrays and plain values, cheap to send from a worker."""
    options, _ = _with_sheet(options)  # read once for the part
    return beat_tables(paths, rate, jobs, folder, **options)


def _lost(paths, error):
    """The part of the files at `paths` whose worker was lost: one row of missing cells and
    `error` for each."""
    counts = [_KINDS.count(kind) for kind in ("integer", "real", "flag", "text")]
    rows = len(paths)
    codes = numpy.zeros((counts[3] + 1, rows), dtype=numpy.int32)
    codes[0] = numpy.arange(1, rows + 1)
    values = numpy.empty(rows + 1, dtype=object)
    values[1:] = [file_text(path) for path in paths]
    blocks = (numpy.zeros((counts[0], rows), dtype=numpy.int64), numpy.ones((counts[0], rows), bool),
              numpy.full((counts[1], rows), math.nan), numpy.zeros((counts[2], rows), bool),
              numpy.ones((counts[2], rows), bool), codes, values)
    told = numpy.empty(rows, dtype=object)
    told[:] = [()] * rows
    return blocks, {"beats": numpy.zeros(rows, dtype=numpy.int64),
                    "error": numpy.full(rows, error, dtype=object), "warnings": told,
                    "summary": [None] * rows, "calibration": [None] * rows}


def _joined(parts):
    """The parts' blocks and outcome columns as those of one part, their rows one after
    another."""
    if len(parts) == 1:
        return parts[0]
    blocks = [blocks for blocks, _ in parts]
    offsets = numpy.cumsum([0] + [len(values) for *_, values in blocks[:-1]])
    joined = (*(numpy.concatenate(kind, axis=1) for kind in zip(*[part[:5] for part in blocks])),
              numpy.concatenate([part[5] + offset for part, offset in zip(blocks, offsets)],
                                axis=1),
              numpy.concatenate([part[6] for part in blocks]))
    files = {name: (numpy.concatenate([part[name] for _, part in parts])
                    if isinstance(column, numpy.ndarray)
                    else [cell for _, part in parts for cell in part[name]])
             for name, column in parts[0][1].items()}
    return joined, files


def _archive_table(parts):
    """One table of the parts' rows: the file, the beat's number in its file (NA on a file's
    row without beats), the beats' columns, the file's error and its warnings; and the files'
    outcome columns."""
    blocks, files = _joined(parts or [_lost([], None)])
    rows = numpy.maximum(files["beats"], 1)
    starts = numpy.repeat(numpy.cumsum(rows) - rows, rows)
    beat = numpy.arange(int(rows.sum()), dtype=numpy.int64) - starts
    missing = numpy.repeat(files["beats"] == 0, rows)
    table = _frame(blocks, before=[("beat", pandas.arrays.IntegerArray(beat, missing))],
                   after=[("error", numpy.repeat(files["error"], rows)),
                          ("warnings", numpy.repeat(files["warnings"], rows))])
    table.attrs["summaries"] = files["summary"]
    return table, files


def _files_table(paths, files):
    """One row per file, keyed by its name: its beats, error, warnings, and the scalars of its
    summary and calibration (summary.hr_bpm, calibration.z0_ohm, ...)."""
    flat = pandas.json_normalize([{"summary": summary or {}, "calibration": calibration or {}}
                                  for summary, calibration
                                  in zip(files["summary"], files["calibration"])], max_level=1)
    table = pandas.DataFrame({"file": [file_text(path) for path in paths], "beats": files["beats"],
                              "error": files["error"], "warnings": files["warnings"]}, copy=False)
    return pandas.concat([table, flat], axis=1).set_index("file")


def _path_list(paths):
    """`paths` as a list of names (str, os.fsdecode's, the same bytes); TypeError for one path
    in place of a list."""
    if isinstance(paths, (str, bytes, os.PathLike)):
        raise TypeError(f"paths must be a list of paths, not one path ({type(paths).__name__})")
    return [os.fsdecode(path) for path in paths]


def _parts(paths, count):
    size = max(1, math.ceil(len(paths) / count))
    return [paths[start : start + size] for start in range(0, len(paths), size)]


def _gathered(client, parts, rate, options):
    """The parts' tables from the workers, each fetched as soon as it is done, while the others
    run."""
    import distributed

    futures = client.map(_archive_part, parts, rate=rate, options=options, folder=os.getcwd(),
                         pure=False)
    done = {}
    try:
        for future, table in distributed.as_completed(futures, with_results=True):
            done[future.key] = table
    except Exception:  # a worker lost: the parts not yet fetched are asked for one by one
        pass
    tables = []
    for part, future in zip(parts, futures):
        if future.key in done:
            tables.append(done[future.key])
            continue
        try:
            tables.append(future.result())
        except Exception as error:  # its worker died under it: every file of the part says so
            tables.append(_lost(part, f"worker lost: {error}"))
    return tables


def archive(paths, rate=None, client=None, *, jobs=1, per_file=False, lazy=False, b_rule=None,
            icg_gain=None, z0=None, rho=None, cvp=None, calibration=None, corrections=None):
    """The beats of every file of `paths` as one DataFrame, files in the order given.

    `paths` is a list of str, bytes or os.PathLike, a relative one read below this process's
    folder on a worker too (the "file" column shows it as given); a name that is not UTF-8 is read as it is, and the "file" column
    shows its bytes that are not UTF-8 as \\xNN, as examtool's outputs do.
    Every file has rows: one per beat, with "beat" its number in the file from 0 and the columns
    of beats() (sample numbers from 0, as there); a file without beats one row with a missing
    beat and points and "no beats found" in reasons; a file that cannot be read or analysed
    (its name too), or whose worker was lost for good, one row with its message in "error"
    (None on the others); .attrs["summaries"] holds each file's summary (None where it
    failed). So the beats are table.beat.notna().sum(). "warnings" holds the
    file's warnings on each of its rows (a tuple of texts), on one process and on a cluster
    alike; each is also a UserWarning once the call returns.
    per_file=True returns (table, files): files has one row per file, indexed by "file", with
    its beats, error, warnings and the scalars of its summary and calibration.
    The options are those of beats(); a corrections file's path takes one file, and a
    calibration sheet's rows are matched to the paths together, as examtool matches them (the
    rows that name none of them are one UserWarning), before the sheet is read again where the
    files are (on each worker). Without a client the files are analysed in this process, in
    `jobs` native threads with Python's lock released. With a dask.distributed Client they
    are analysed on its workers, in parts of several files each; lazy=True then returns a
    dask.dataframe of those parts, which stay on the workers until computed (their warnings
    in the column, not raised; per_file is not taken with it).
    """
    options = dict(b_rule=b_rule, icg_gain=icg_gain, z0=z0, rho=rho, cvp=cvp,
                   calibration=calibration, corrections=corrections)
    paths = _path_list(paths)
    _warn([check_beat_options(rate, paths, **options)])
    if lazy:
        if client is None or per_file:
            raise ValueError("lazy=True takes a client and no per_file")
        return _lazy_table(client, paths, rate, options)
    if client is None or not paths:
        parts = [_archive_part(paths, rate, options, os.getcwd(), jobs)]
    else:
        workers = max(1, len(client.scheduler_info()["workers"]))
        parts = _gathered(client, _parts(paths, workers * 8), rate, options)
    table, files = _archive_table(parts)
    _warn(warning for told in files["warnings"] for warning in told)
    return (table, _files_table(paths, files)) if per_file else table


def _part_table(paths, rate, options, folder):
    return _archive_table([_archive_part(paths, rate, options, folder)])[0]


def _lazy_table(client, paths, rate, options):
    import dask.dataframe

    workers = max(1, len(client.scheduler_info()["workers"]))
    meta = _archive_table([])[0]
    frame = dask.dataframe.from_map(_part_table, _parts(paths, workers * 8) or [[]], rate=rate,
                                    options=options, folder=os.getcwd(), meta=meta,
                                    enforce_metadata=False)
    return client.persist(frame)


_CHANGE_KEYS = ("change", "ci_low", "ci_high", "df", "change_percent", "no_interval")
_ACROSS_KEYS = ("persons", "mean", "sd", "ci_low", "ci_high", "df", "no_interval")


_TEXTS = {"person", "condition", "value", "no_interval"}
_COUNTS = {"files", "beats_used", "beats_set_aside", "persons", "average_beats_used"}


def _table(rows, columns):
    """A DataFrame of `rows` (dicts) with `columns`: texts (None where there is none), counts,
    and the values as floats (NaN where there is none)."""
    frame = pandas.DataFrame(rows, columns=columns)
    for column in columns:
        if column not in _TEXTS and column not in _COUNTS:
            frame[column] = frame[column].astype("float64")
    return frame


def reactivity(sheet, *, baseline, rate=None, jobs=1, b_rule=None, icg_gain=None, z0=None,
               rho=None, cvp=None, corrections=None):
    """Each person's conditions of a reactivity sheet against `baseline`, as examtool
    reactivity computes them: (conditions, changes, across), three DataFrames.

    `sheet` is the path of a CSV with a row per file: file, person, condition, and any of the
    calibration sheet's columns and rate, which stand for the options and for `rate` (the rate
    of the rows without one). conditions: a row per person and condition, its files, beats used
    and set aside, rate_hz, then VALUE_mean, VALUE_sd and VALUE_median of each value of the
    beats pooled over its files and average_Q_ms ... of the averaged beat over all of them.
    changes: a row per person, condition besides the baseline and value: the change of the mean
    (condition minus baseline), Welch's 95 % interval of the files' means (ci_low, ci_high,
    df; no_interval says why there is none), change_percent. across: a row per condition and
    value: the persons with a change, their mean change, SD and 95 % t interval (from three
    persons on). The files are analysed `jobs` at a time; the files' warnings are each a
    UserWarning. What keeps the result from being right (a file that fails, a condition
    without an accepted beat, a person without the baseline, ...) is one ExamError.
    """
    lines, file_warnings = reactivity_lines(sheet, baseline, rate, jobs, b_rule=b_rule,
                                            icg_gain=icg_gain, z0=z0, rho=rho, cvp=cvp,
                                            corrections=corrections)
    conditions, changes, across = [], [], []
    names = []
    for line in lines.splitlines():
        record = json.loads(line)
        for condition in record.get("across_persons", []):
            for value, found in condition["values"].items():
                across.append({"condition": condition["condition"], "value": value,
                               **{key: found[key] for key in _ACROSS_KEYS}})
        if "person" not in record:
            continue
        person = record["person"]
        for condition in record["conditions"]:
            row = {"person": person, "condition": condition["condition"],
                   "files": len(condition["files"]), "beats_used": condition["beats_used"],
                   "beats_set_aside": condition["beats_set_aside"],
                   "rate_hz": condition["rate_hz"]}
            names = list(condition["values"])
            for value, found in condition["values"].items():
                for part in ("mean", "sd", "median"):
                    row[f"{value}_{part}"] = found[part]
            for point, found in condition["averaged_beat"].items():
                row[f"average_{point}"] = found
            conditions.append(row)
        for change in record["changes"]:
            for value, found in change["values"].items():
                changes.append({"person": person, "condition": change["condition"],
                                "value": value, **{key: found[key] for key in _CHANGE_KEYS}})
    _warn(file_warnings, stacklevel=2)
    condition_columns = (["person", "condition", "files", "beats_used", "beats_set_aside",
                          "rate_hz"] + [f"{v}_{p}" for v in names for p in ("mean", "sd", "median")]
                         + (list(conditions[0])[6 + 3 * len(names):] if conditions else []))
    return (_table(conditions, condition_columns),
            _table(changes, ["person", "condition", "value", *_CHANGE_KEYS]),
            _table(across, ["condition", "value", *_ACROSS_KEYS]))
