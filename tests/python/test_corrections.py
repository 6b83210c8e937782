"""corrections= and calibration=: the beats follow a user's corrections and a calibration sheet as
`examtool beats` follows them."""

import json
import shutil
import subprocess
import warnings

import pytest

import examview
from conftest import EXAMTOOL, examtool, examtool_json

# The second beat of the real examination, R at 975, has its B found at 1080 (PEP 135 ms); the
# user moved it 12 samples later, and corrected a beat at R 17, which is not found.
CORRECTIONS = {
    "format": "examview beat corrections", "version": 1, "rate_hz": 1000.0,
    "b_rule": "steep-onset",
    "beats": [{"r": 975, "b": 1092, "user": "anna", "time": "2026-12-25T04:20:00Z"},
              {"r": 17, "b": 40, "user": "anna", "time": "2026-12-25T04:20:41Z"}],
}


@pytest.fixture
def corrected_exam(real_exam, tmp_path):
    """A copy of the real examination with its corrections beside it."""
    exam = tmp_path / "ea.dat"
    shutil.copyfile(real_exam, exam)
    (tmp_path / "ea.beats.json").write_text(json.dumps(CORRECTIONS))
    return exam


def test_the_corrections_beside_the_file_move_the_beat_as_examtools(corrected_exam, real_exam):
    with pytest.warns(UserWarning) as warned:
        frame = examview.beats(corrected_exam, 1000)
    line = examtool_json("beats", corrected_exam, "--rate", 1000)[0]
    assert list(frame["pep_ms"]) == [beat["pep_ms"] for beat in line["beats"]]
    assert list(frame["pep_ms"])[1] == line["beats"][1]["pep_ms"] == 147.0
    # The corrections file counts samples from 1, the table from 0.
    assert list(frame["b_sample"])[1] == 1092 - 1 and list(frame["corrected"])[1] == "b"
    assert frame.attrs["corrections"] == line["corrections"]
    assert frame.attrs["summary"] == line["summary"]
    assert [str(w.message) for w in warned] == [
        f"{corrected_exam.parent / 'ea.beats.json'}: {text}"
        for text in line["corrections"]["warnings"]]
    # The same file named, and none followed.
    with pytest.warns(UserWarning, match="R 17"):
        named = examview.beats(examview.read(real_exam), 1000,
                               corrections=corrected_exam.parent / "ea.beats.json")
    assert list(named["pep_ms"]) == list(frame["pep_ms"])
    for none in ("none", False):
        plain = examview.beats(corrected_exam, 1000, corrections=none)
        assert list(plain["pep_ms"])[1] == 135.0 and plain.attrs["corrections"] is None


def test_export_writes_the_corrected_points_as_examtool(corrected_exam, tmp_path):
    with pytest.warns(UserWarning, match="R 17"):
        examview.export(corrected_exam, 1000, csv=tmp_path / "ours.csv")
    examview.export(corrected_exam, 1000, csv=tmp_path / "plain.csv", corrections="none")
    examtool("export", corrected_exam, "--rate", 1000, "--csv", tmp_path / "theirs.csv")
    ours = (tmp_path / "ours-markers.csv").read_text()
    assert ours == (tmp_path / "theirs-markers.csv").read_text()
    assert "B (corrected)" in ours
    assert "B (corrected)" not in (tmp_path / "plain-markers.csv").read_text()


@pytest.mark.parametrize("text", ["{", '{"format": "something else"}'])
def test_a_bad_corrections_file_is_examtools_error(corrected_exam, text):
    (corrected_exam.parent / "ea.beats.json").write_text(text)
    error = examtool_json("beats", corrected_exam, "--rate", 1000)[0]["error"]
    with pytest.raises(examview.ExamError) as raised:
        examview.beats(corrected_exam, 1000)
    assert str(raised.value) == error
    table = examview.archive([corrected_exam], 1000)
    assert table["error"].item() == error


def test_a_missing_corrections_file_and_one_file_for_many_are_refused(real_exam, tmp_path):
    with pytest.raises(examview.ExamError, match="no such corrections file"):
        examview.beats(real_exam, 1000, corrections=tmp_path / "missing.beats.json")
    with pytest.raises(ValueError, match="takes one input"):
        examview.archive([real_exam, real_exam], 1000, corrections=tmp_path / "x.beats.json")


def test_a_sheets_row_calibrates_its_file_in_an_archive(real_exam, tmp_path):
    sheet = tmp_path / "sheet.csv"
    sheet.write_text(f"file,icg_gain,z0\n{real_exam.name},0.0005,31.5\nother.dat,0.0004,20\n")
    copy = tmp_path / "copy.dat"
    shutil.copyfile(real_exam, copy)
    with pytest.warns(UserWarning, match="names no input: other.dat"):
        table = examview.archive([real_exam, copy], 1000, calibration=sheet, icg_gain=0.0004)
    matched, unmatched = table.attrs["summaries"]
    line = examtool_json("beats", real_exam, "--rate", 1000, "--calibration", sheet,
                         "--icg-gain", 0.0004)[0]
    assert matched == line["summary"]
    assert line["calibration"]["z0_ohm"] == 31.5 and matched["tfc_per_kohm"] == 31.75  # 1000 / Z0
    assert matched["sv_kubicek_ml"] is not None and unmatched["sv_kubicek_ml"] is None
    with pytest.warns(UserWarning, match="names no input: other.dat"):
        frame = examview.beats(real_exam, 1000, calibration=examview.CalibrationSheet(sheet))
    assert frame.attrs["summary"]["sv_kubicek_ml"] == matched["sv_kubicek_ml"]


@pytest.mark.parametrize("text", ["file,z0\nea_1_n.dat,twenty\n", "name,z0\n"])
def test_a_bad_sheet_is_examtools_message(real_exam, tmp_path, text):
    sheet = tmp_path / "sheet.csv"
    sheet.write_text(text)
    for call in (lambda: examview.beats(real_exam, 1000, calibration=sheet),
                 lambda: examview.archive([real_exam], 1000, calibration=sheet)):
        with pytest.raises(examview.ExamError, match=f"^{sheet}"):
            call()
    with pytest.raises(examview.ExamError, match="cannot read the calibration sheet"):
        examview.beats(real_exam, 1000, calibration=tmp_path / "missing.csv")


def test_a_sheets_rows_that_name_no_file_warn_as_examtool_tells(real_exam, tmp_path):
    sheet = tmp_path / "sheet.csv"
    sheet.write_text(f"file,z0\n{real_exam.name},30\nother.dat,20\n")
    told = subprocess.run([EXAMTOOL, "beats", real_exam, "--rate", "1000", "--calibration", sheet],
                          capture_output=True, text=True).stderr
    message = f"{sheet} line 3: names no input: other.dat"
    assert f"examtool: {message}\n" in told
    with pytest.warns(UserWarning, match=f"^{message}$"):
        examview.beats(real_exam, 1000, calibration=sheet)
    with pytest.warns(UserWarning, match=f"^{sheet}: 2 rows name no input: line 2 "):
        examview.beats(real_exam.read_bytes(), 1000, calibration=sheet)
    copy = tmp_path / "copy.dat"
    shutil.copyfile(real_exam, copy)
    with pytest.warns(UserWarning, match=f"^{message}$") as warned:
        examview.archive([real_exam, copy], 1000, calibration=sheet)
    assert len(warned) == 1
    sheet.write_text(f"file,z0\n{real_exam.name},30\n")
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        examview.beats(real_exam, 1000, calibration=sheet)


def test_a_sheets_rate_stands_for_the_rate(real_exam, tmp_path):
    sheet = tmp_path / "sheet.csv"
    sheet.write_text(f"file,rate\n{real_exam.name},500\n")
    line = examtool_json("beats", real_exam, "--calibration", sheet)[0]
    assert line["rate_hz"] == 500
    frame = examview.beats(real_exam, 1000, calibration=sheet)
    assert frame.attrs["summary"] == line["summary"]
    assert examview.beats(real_exam, calibration=sheet).attrs["summary"] == line["summary"]
    table = examview.archive([real_exam], calibration=sheet)
    assert table.attrs["summaries"] == [line["summary"]]
    copy = tmp_path / "copy.dat"
    shutil.copyfile(real_exam, copy)
    lacking = f"rate is required unless the calibration sheet gives every examination a rate: " \
              f"no row of it names {copy}"
    with pytest.raises(ValueError, match=f"^{lacking}$"):
        with pytest.warns(UserWarning):
            examview.beats(copy, calibration=sheet)
    with pytest.raises(ValueError, match=f"^{lacking}$"):
        examview.archive([real_exam, copy], calibration=sheet)
    with pytest.raises(ValueError, match="^rate is required$"):
        examview.beats(real_exam)


def test_a_sheets_name_that_fits_two_files_is_refused_as_examtool_refuses_it(real_exam, tmp_path):
    sheet = tmp_path / "sheet.csv"
    sheet.write_text("file,z0\nx.dat,30\n")
    paths = []
    for folder in ("a", "b"):
        (tmp_path / folder).mkdir()
        paths.append(tmp_path / folder / "x.dat")
        shutil.copyfile(real_exam, paths[-1])
    message = f"{sheet} line 2: x.dat could be {paths[0]} or {paths[1]}; the row must name the path"
    told = subprocess.run([EXAMTOOL, "beats", *paths, "--rate", "1000", "--calibration", sheet],
                          capture_output=True, text=True)
    assert told.returncode == 2 and message in told.stderr
    with pytest.raises(examview.ExamError, match=f"^{message}$"):
        examview.archive(paths, 1000, calibration=sheet)


def test_a_sheets_encoding_is_told_by_its_bytes_or_chosen(real_exam, tmp_path):
    sheet = tmp_path / "sheet.csv"
    text = f"file\tz0\r\n{real_exam.name}\t30,5\r\n"
    expected = examview.beats(real_exam, 1000, z0=30.5, icg_gain=0.0005).attrs["summary"]
    for data, encoding in [(b"\xff\xfe" + text.encode("utf-16-le"), None),
                           (text.encode("cp1251"), None), (text.encode("utf-16-le"), "utf-16")]:
        sheet.write_bytes(data)
        calibration = examview.CalibrationSheet(sheet, encoding=encoding)
        frame = examview.beats(real_exam, 1000, calibration=calibration, icg_gain=0.0005)
        assert frame.attrs["summary"] == expected
    with pytest.raises(ValueError, match="encoding must be"):
        examview.CalibrationSheet(sheet, encoding="koi8-r")


def test_beats_moved_added_removed_and_accepted_are_followed_as_examtool(real_exam, tmp_path):
    exam = tmp_path / "ea.dat"
    shutil.copyfile(real_exam, exam)
    # R of the second beat moved; the fourth removed, so the fifth follows a double RR and is
    # accepted over that; a beat added between the sixth and the seventh.
    (tmp_path / "ea.beats.json").write_text(json.dumps({
        "format": "examview beat corrections", "version": 2, "rate_hz": 1000.0,
        "b_rule": "steep-onset",
        "beats": [{"r": 975, "r_moved": 979}, {"r": 2591, "removed": True},
                  {"r": 3401, "accepted": True}, {"r": 4600, "added": True}]}))
    frame = examview.beats(exam, 1000)
    line = examtool_json("beats", exam, "--rate", 1000)[0]
    assert line["corrections"]["warnings"] == []
    # The module's samples count from 0, the JSON's from 1.
    assert [r + 1 for r in frame["r_sample"]] == [beat["r"] for beat in line["beats"]] == [
        151, 979, 1776, 3401, 4206, 4600, 5013]
    assert list(frame["accepted"]) == [beat["accepted"] for beat in line["beats"]]
    fifth = line["beats"][3]
    assert fifth["accepted"] and fifth["corrected"] == ["accepted"]
    assert [reason["code"] for reason in fifth["reasons"]] == ["ectopic_rr"]
    assert list(frame["pep_ms"]) == [beat["pep_ms"] for beat in line["beats"]]
    assert frame.attrs["summary"] == line["summary"]


@pytest.mark.parametrize("on_cluster", [False, True])
def test_a_files_warnings_are_its_rows_and_raised_after_the_call(corrected_exam, real_exam,
                                                                 on_cluster, request):
    client = request.getfixturevalue("cluster_client") if on_cluster else None
    with pytest.warns(UserWarning) as alone:
        expected = examview.beats(corrected_exam, 1000).attrs["warnings"]
    assert expected and [str(w.message) for w in alone] == expected
    with pytest.warns(UserWarning) as warned:
        table, files = examview.archive([real_exam, corrected_exam], 1000, client=client,
                                        per_file=True)
    told = [str(w.message) for w in warned if str(w.message).startswith(str(corrected_exam.parent))]
    assert told == expected
    assert set(table.loc[table["file"] == str(corrected_exam), "warnings"]) == {tuple(expected)}
    assert set(table.loc[table["file"] == str(real_exam), "warnings"]) == {()}
    assert list(files["warnings"]) == [(), tuple(expected)]


def test_the_calibration_saved_with_the_corrections_is_followed_as_examtool_follows_it(
        real_exam, tmp_path):
    exam = tmp_path / "ea.dat"
    shutil.copyfile(real_exam, exam)
    saved = {"format": "examview beat corrections", "version": 2, "rate_hz": 1000.0,
             "b_rule": "drost2022", "beats": [],
             "calibration": {"icg_gain": 0.0005, "z0": 25, "b_rule": "drost2022"}}
    (tmp_path / "ea.beats.json").write_text(json.dumps(saved))
    frame = examview.beats(exam, 1000)
    line = examtool_json("beats", exam, "--rate", 1000)[0]
    assert frame.attrs["summary"] == line["summary"]
    assert frame.attrs["summary"]["sv_kubicek_ml"] is not None
    assert list(frame["b_sample"]) == [beat["b"] - 1 for beat in line["beats"]]
    assert list(frame["b_sample"])[0] == 279 - 1  # drost2022's, not steep-onset's 253
    # What the call gives stands for what is saved.
    given = examview.beats(exam, 1000, z0=30, b_rule="steep-onset")
    theirs = examtool_json("beats", exam, "--rate", 1000, "--z0", 30, "--b-rule", "steep-onset")[0]
    assert given.attrs["summary"] == theirs["summary"]
    assert given.attrs["summary"]["sv_kubicek_ml"] != frame.attrs["summary"]["sv_kubicek_ml"]
    assert list(given["b_sample"])[0] == 253 - 1
