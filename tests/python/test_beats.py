"""beats(): the rows of `examtool beats --csv` and the summary of its JSON, as a DataFrame."""

import math
import random
import warnings

import numpy
import pandas
import pytest

import examview
from conftest import counted_as_examtool, examination_bytes, examtool_json

CALIBRATIONS = [
    ({}, []),
    ({"icg_gain": 0.0005, "z0": 25}, ["--icg-gain", 0.0005, "--z0", 25]),
    ({"icg_gain": 0.0005, "z0": 25, "rho": 150, "cvp": 6},
     ["--icg-gain", 0.0005, "--z0", 25, "--rho", 150, "--cvp", 6]),
    ({"b_rule": "drost2022"}, ["--b-rule", "drost2022"]),
    ({"b_rule": "lozano2007", "icg_gain": 0.0005}, ["--b-rule", "lozano2007", "--icg-gain", 0.0005]),
    ({"z0": 25}, ["--z0", 25]),
]


def examtool_beats(path, rate, options, tmp_path):
    csv = tmp_path / "beats.csv"
    lines = examtool_json("beats", path, "--rate", rate, *options, "--csv", csv)
    return pandas.read_csv(csv, keep_default_na=False, na_values={""}), lines[0]


def assert_same_beats(frame, csv):
    frame = counted_as_examtool(frame)
    assert list(frame.columns) == list(csv.columns)
    assert len(frame) == len(csv)
    for name in csv.columns:
        ours, theirs = frame[name], csv[name]
        if pandas.api.types.is_float_dtype(ours.dtype):
            # The CSV has ten significant digits.
            numpy.testing.assert_allclose(ours.to_numpy(float), theirs.to_numpy(float),
                                          rtol=1e-9, equal_nan=True)
        elif all(isinstance(v, str) for v in ours):  # the text columns: reasons, implausible
            assert list(ours) == list(theirs.fillna(""))
        else:
            assert [None if pandas.isna(v) else v for v in ours] == \
                   [None if pandas.isna(v) else v for v in theirs]


@pytest.mark.parametrize("options, arguments", CALIBRATIONS)
def test_beats_are_examtools_rows_and_summary(real_exam, options, arguments, tmp_path):
    frame = examview.beats(real_exam, 1000, **options)
    csv, line = examtool_beats(real_exam, 1000, arguments, tmp_path)
    assert_same_beats(frame, csv)
    assert frame.attrs["summary"] == line["summary"]
    assert frame.attrs["average"] == line["average"]


def test_a_missing_calibration_says_exactly_what_is_missing(real_exam):
    reasons = examview.beats(real_exam, 1000, z0=25).attrs["summary"]["reasons"]
    assert reasons["sv_kubicek_ml"] == {"code": "needs_icg_gain", "text": "no ICG gain given"}
    assert "tfc_per_kohm" not in reasons
    reasons = examview.beats(real_exam, 1000).attrs["summary"]["reasons"]
    assert reasons["tfc_per_kohm"] == {"code": "needs_z0", "text": "no Z0 given"}


def test_the_shared_expert_files_and_the_samples(shared_icg, samples, tmp_path):
    for path, rate in [*[(path, 1000) for path in shared_icg], *[(path, 500) for path in samples]]:
        frame = examview.beats(path, rate, icg_gain=0.0005, z0=25)
        csv, line = examtool_beats(path, rate, ["--icg-gain", 0.0005, "--z0", 25], tmp_path)
        assert_same_beats(frame, csv)
        assert frame.attrs["summary"] == line["summary"], path


def test_columns_have_types_for_their_values(real_exam):
    frame = examview.beats(examview.read(real_exam), 1000)
    assert str(frame["r_sample"].dtype) == "Int64"
    assert frame["hr_bpm"].dtype == numpy.float64
    assert str(frame["accepted"].dtype) == "boolean"
    assert frame["hr_bpm"].isna().iloc[0]  # the first beat has no RR
    assert frame["r_sample"].notna().all()
    pandas.testing.assert_frame_equal(frame, pandas.DataFrame(
        {name: frame[name].array for name in frame.columns}))
    frame.columns.name = "beat"
    assert examview.beats(examination_bytes(), 1000).columns.name is None


def test_a_record_without_beats_is_an_empty_table_with_every_column():
    frame = examview.beats(examination_bytes(), 1000)
    assert len(frame) == 0
    assert list(frame.columns) == ["file", *[name for name, _ in examview.beat_columns()]]
    assert frame.attrs["summary"]["beats"] == 0


@pytest.mark.parametrize("rate", [0, -5, 0.0009, 1000001, math.nan, math.inf])
def test_a_rate_out_of_range_is_refused(real_exam, rate):
    with pytest.raises(ValueError, match="rate"):
        examview.beats(real_exam, rate)


@pytest.mark.parametrize("options, error", [
    ({"icg_gian": 0.0005}, TypeError),
    ({"z0": "many"}, ValueError),
    ({"rho": [1]}, TypeError),
    ({"b_rule": "steepest"}, ValueError),
    ({"z0": -25}, ValueError),  # what no calibration can hold, refused as examtool refuses it
    ({"cvp": 90}, ValueError),
])
def test_bad_options_are_refused(real_exam, options, error):
    with pytest.raises(error):
        examview.beats(real_exam, 1000, **options)


def test_a_bad_file_is_an_exam_error(tmp_path):
    with pytest.raises(examview.ExamError, match="^File not found$"):
        examview.beats(tmp_path / "missing.dat", 1000)


def test_sample_numbers_index_the_channels_and_the_csv_counts_from_one(real_exam, tmp_path):
    exam = examview.read(real_exam)
    frame = examview.beats(exam, 1000, icg_gain=0.0005, z0=25)
    # dZ/dt max is channel 2 at C: read there by the table's own sample numbers.
    assert list(exam.channels[1, frame.c_sample.to_numpy(int)]) == list(frame.dzdt_max)
    csv, _ = examtool_beats(real_exam, 1000, ["--icg-gain", 0.0005, "--z0", 25], tmp_path)
    for name in ("q", "r", "b", "b_tangent", "c", "x"):
        assert list(frame[f"{name}_sample"] + 1) == list(csv[name]), name
    assert not {"q", "r", "b", "c", "x"} & set(frame.columns)


def test_attrs_keep_the_calibration_and_the_rate(real_exam, tmp_path):
    frame = examview.beats(real_exam, 500, icg_gain=0.0005, z0=25)
    line = examtool_json("beats", real_exam, "--rate", 500, "--icg-gain", 0.0005, "--z0", 25)[0]
    assert frame.attrs["rate_hz"] == line["rate_hz"] == 500
    assert frame.attrs["calibration"] == line["calibration"]
    assert frame.attrs["warnings"] == [line["summary"]["warning"]]  # the rate check's


@pytest.mark.parametrize("rate", ["1000", b"1000", [1000]])
def test_a_rate_that_is_not_a_number_is_a_type_error(real_exam, rate):
    with pytest.raises(TypeError, match="^rate must be a number of Hz or None, not "):
        examview.beats(real_exam, rate)


def test_a_wrong_rate_is_a_user_warning_and_the_summarys_warning(real_exam):
    with pytest.warns(UserWarning,
                      match=r"^the beats look recorded at about 1000 Hz, not 500 Hz \(QRS "):
        frame = examview.beats(real_exam, 500)
    assert frame.attrs["summary"]["warning"].startswith(
        "the beats look recorded at about 1000 Hz, not 500 Hz")
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        assert examview.beats(real_exam, 1000).attrs["summary"]["warning"] is None


def test_what_is_no_examination_is_an_exam_error_of_the_beats_only(real_exam, tmp_path):
    noise = random.Random(7).randbytes(56544)
    noise_file = tmp_path / "noise.dat"
    noise_file.write_bytes(noise)
    for source in (noise, noise_file):
        with pytest.raises(examview.ExamError, match="^not an examination: the record date"):
            examview.beats(source, 1000)
        with pytest.raises(examview.ExamError, match="^not an examination: "):
            examview.export(source, 1000, csv=tmp_path / "noise.csv")
        # The window's analysis reads any record, as the window does.
        assert examview.analyze(source)["header"] is not None
    assert not (tmp_path / "noise.csv").exists()
    table = examview.archive([real_exam, noise_file], 1000)
    error = table.loc[table["file"] == str(noise_file), "error"].item()
    assert error.startswith("not an examination: ")
    longer = real_exam.read_bytes() + b"x"
    with pytest.warns(UserWarning, match="^may not be an examination: 56545 bytes where an "
                                         "examination holds 56544$"):
        assert len(examview.beats(longer, 1000)) > 0
