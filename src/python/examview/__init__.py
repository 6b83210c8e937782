"""Examinations as numpy arrays, their beats as pandas tables, archives on Dask.

The module binds Examview's core: every value comes from the same code as examtool's.

    exam = examview.read("ivanov.dat")       # header fields and exam.channels, int16 (3, 7000)
    examview.analyze(exam)                   # the JSON object of `examtool analyze`
    examview.beats(exam, 1000, icg_gain=0.0005, z0=25)  # the rows of `examtool beats --csv`
    examview.beats(exam, 1000, calibration="sheet.csv", corrections="none")
    examview.archive(paths, 1000, client=dask_client)   # the beats of many files, one table
"""

import math
import os
import warnings

import numpy
import pandas
from pandas._libs.internals import BlockPlacement
from pandas.core.internals import BlockManager
from pandas.core.internals.blocks import get_block_type

from examview._examview import (  # noqa: F401
    CalibrationSheet,
    Exam,
    ExamError,
    __version__,
    analyze,
    beat_columns,
    beat_table,
    check_beat_options,
    export,
    file_text,
    read,
)

_KINDS = [kind for _, kind in beat_columns()]


class _Layout:
    """Where the blocks of beat_table go in a table: its columns (the file's name, the beats'
    columns, then `extra` texts) and the columns of each block's rows. A table is made of the
    blocks as they are, through the block manager of pandas (as pyarrow makes its tables):
    building it column by column costs several times the analysis of the examination."""

    def __init__(self, extra):
        names = ["file", *[name for name, _ in beat_columns()], *extra]
        self.columns = pandas.Index(names)

        def at(kind):
            return [place + 1 for place, one in enumerate(_KINDS) if one == kind]

        def placement(places):
            return BlockPlacement(numpy.array(places, dtype=numpy.intp))

        self.integers = [placement([place]) for place in at("integer")]
        self.reals = placement(at("real"))
        self.flags = [placement([place]) for place in at("flag")]
        self.texts = placement([0, *at("text"), *range(len(_KINDS) + 1, len(names))])


_BEATS_LAYOUT = _Layout([])
_ARCHIVE_LAYOUT = _Layout(["error"])
_REAL_BLOCK = get_block_type(numpy.dtype(float))
_TEXT_BLOCK = get_block_type(numpy.dtype(object))
_EXTENSION_BLOCK = get_block_type(pandas.Int64Dtype())


def _frame(blocks, layout):
    """The table of beat_table's blocks (the texts' with a row for each of layout's extra
    columns)."""
    integers, integers_missing, reals, flags, flags_missing, texts = blocks
    parts = [_REAL_BLOCK(reals, layout.reals, 2), _TEXT_BLOCK(texts, layout.texts, 2)]
    parts += [_EXTENSION_BLOCK(pandas.arrays.IntegerArray(values, missing), place, 2)
              for values, missing, place in zip(integers, integers_missing, layout.integers)]
    parts += [_EXTENSION_BLOCK(pandas.arrays.BooleanArray(values, missing), place, 2)
              for values, missing, place in zip(flags, flags_missing, layout.flags)]
    # A table's own view of the columns' names, which its user may name.
    manager = BlockManager(parts, [layout.columns.view(), pandas.RangeIndex(texts.shape[1])],
                           verify_integrity=False)
    return pandas.DataFrame(manager, copy=False)


def _with_sheet(options):
    """The options with their calibration sheet read, and the sheet (None without one)."""
    sheet = options.get("calibration")
    if sheet is not None and not isinstance(sheet, CalibrationSheet):
        sheet = CalibrationSheet(sheet)
        options = dict(options, calibration=sheet)
    return options, sheet


def _warn_unused(text):
    """examtool's message for the calibration sheet's rows that name none of the files, if any,
    as a UserWarning to the caller of the caller."""
    if text:
        warnings.warn(text, UserWarning, stacklevel=3)


def beats(exam, rate=None, **options):
    """The beats of an examination (an Exam, a path or bytes) at `rate` Hz as a DataFrame.

    One row per beat, the columns of `examtool beats --csv` with the same names and units (the
    reasons and implausible columns hold the reasons' texts, "; " between them);
    .attrs["summary"] and .attrs["average"] hold the JSON's summary and averaged beat (each
    reason there a {"code": ..., "text": ...} dict), and
    .attrs["corrections"] the corrections followed ({"file": ..., "warnings": [...]}) or None.
    Keyword options are the command's, "-" written "_": b_rule, icg_gain, z0, rho, cvp;
    calibration, a calibration sheet's path (or a CalibrationSheet), whose row for the file
    stands for them and for `rate` (None: the row must give it), and whose rows that name
    another file are a UserWarning, as examtool tells of them; corrections, None for
    NAME.beats.json beside an examination read from a path (when it is there), "none" or False
    for none, or the path of a corrections file.
    The corrections' warnings are UserWarnings; a corrections file or sheet that cannot be
    read or is not one is an ExamError.
    """
    options, sheet = _with_sheet(options)
    blocks, rest = beat_table(exam, rate, **options)
    row = rest.pop("sheet_row")
    if sheet is not None:
        _warn_unused(sheet.unused_warning([] if row is None else [row]))
    frame = _frame(blocks, _BEATS_LAYOUT)
    for name in ("summary", "average", "corrections"):
        frame.attrs[name] = rest[name]
    return frame


def _failed(path, message):
    """A file's outcome without beats: one row of missing cells with its error."""
    counts = [_KINDS.count(kind) for kind in ("integer", "real", "flag", "text")]
    texts = numpy.full((counts[3] + 1, 1), None, dtype=object)
    texts[0, 0] = file_text(path)
    blocks = (numpy.zeros((counts[0], 1), dtype=numpy.int64), numpy.ones((counts[0], 1), bool),
              numpy.full((counts[1], 1), math.nan), numpy.zeros((counts[2], 1), bool),
              numpy.ones((counts[2], 1), bool), texts)
    return blocks, message, None


def _outcome(path, rate, options):
    """(blocks, error, summary) of one file of an archive."""
    try:
        blocks, rest = beat_table(path, rate, **options)
        return blocks, None, rest["summary"]
    except ExamError as failure:
        return _failed(path, str(failure))


def _table(outcomes):
    """The blocks of `outcomes` joined, each file's rows after the last's, and the rows, error
    and summary of each file: (blocks, rows, errors, summaries). Plain arrays, cheap to send."""
    rows = [blocks[5].shape[1] for blocks, _, _ in outcomes]
    errors = [error for _, error, _ in outcomes]
    summaries = [summary for _, _, summary in outcomes]
    return _joined([blocks for blocks, _, _ in outcomes]), rows, errors, summaries


def _joined(tables):
    """Blocks of several tables as one table's, their rows one after another."""
    if not tables:
        return tuple(block[:, :0] for block in _failed("", None)[0])
    return tuple(numpy.concatenate(blocks, axis=1) for blocks in zip(*tables))


def _archive_part(paths, rate, options):
    options, _ = _with_sheet(options)  # read once for the part
    return _table([_outcome(path, rate, options) for path in paths])


def _archive_table(parts):
    """One table of the parts of _table, the error last on each of a file's rows, and
    .attrs["summaries"]."""
    *blocks, texts = _joined([part[0] for part in parts])
    errors = numpy.array([error for part in parts for error in part[2]], dtype=object)
    errors = numpy.repeat(errors, [count for part in parts for count in part[1]])
    frame = _frame((*blocks, numpy.vstack([texts, errors[numpy.newaxis]])), _ARCHIVE_LAYOUT)
    frame.attrs["summaries"] = [summary for part in parts for summary in part[3]]
    return frame


def archive(paths, rate=None, client=None, **options):
    """The beats of every file of `paths` as one DataFrame, files in the order given.

    `paths` are str, bytes or os.PathLike; a name that is not UTF-8 is read as it is, and the
    "file" column shows its bytes that are not UTF-8 as \\xNN, as examtool's outputs do.
    The columns are those of beats() and "error": a file that cannot be read or analysed (its
    name too), or whose worker was lost for good, is one row with its message there (None for
    the others).
    .attrs["summaries"] holds each file's summary, in the order of `paths` (None where it
    failed). The options are those of beats(); a corrections file's path takes one file, and a
    calibration sheet's rows are matched to the paths together, as examtool matches them (the
    rows that name none of them are one UserWarning), before the sheet is read again where the
    files are (on each worker). With a dask.distributed Client the files are analysed on its
    workers, in parts of several files each; without one, in this process.
    """
    # Names as str (os.fsdecode's, the same bytes), which beat_table would take as content.
    paths = [os.fsdecode(path) for path in paths]
    unused_rows = check_beat_options(rate, paths, **options)
    _warn_unused(unused_rows)
    if client is None or not paths:
        return _archive_table([_archive_part(paths, rate, options)])
    workers = max(1, len(client.scheduler_info()["workers"]))
    size = max(1, math.ceil(len(paths) / (workers * 8)))
    parts = [paths[start : start + size] for start in range(0, len(paths), size)]
    futures = client.map(_archive_part, parts, rate=rate, options=options, pure=False)
    tables = []
    for part, future in zip(parts, futures):
        try:
            tables.append(future.result())
        except Exception as error:  # its worker died under it: every file of the part says so
            tables.append(_table([_failed(path, f"worker lost: {error}") for path in part]))
    return _archive_table(tables)
