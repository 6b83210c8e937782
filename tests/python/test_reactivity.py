"""examview.reactivity: examtool reactivity's results as DataFrames, its README example, its
errors."""

import json
import os
import pathlib
import re
import shutil
import subprocess
import sys

import pandas
import pytest

import examview
from conftest import examtool

SOURCE = pathlib.Path(os.environ.get("EXAMVIEW_SOURCE_DIR", "."))
DATA = SOURCE / "tests" / "reactivity" / "data"


@pytest.fixture
def data(tmp_path, monkeypatch):
    """A copy of the reactivity example's folder, the working folder of the test."""
    for path in DATA.iterdir():
        shutil.copyfile(path, tmp_path / path.name)
    monkeypatch.chdir(tmp_path)
    return tmp_path


def test_the_tables_hold_what_examtool_writes(data):
    conditions, changes, across = examview.reactivity("sheet.csv", baseline="rest", rate=1000,
                                                      icg_gain=0.0005, z0=25, jobs=3)
    lines = [json.loads(line) for line in examtool(
        "reactivity", "sheet.csv", "--baseline", "rest", "--rate", "1000", "--icg-gain",
        "0.0005", "--z0", "25").splitlines()]
    assert len(lines) == 3
    assert list(conditions.person) == ["1", "1", "2", "2"]
    assert list(conditions.condition) == ["rest", "task", "rest", "task"]
    for line in lines[:2]:
        for condition in line["conditions"]:
            row = conditions[(conditions.person == line["person"])
                             & (conditions.condition == condition["condition"])].iloc[0]
            assert row.beats_used == condition["beats_used"]
            assert row.files == len(condition["files"])
            for value, found in condition["values"].items():
                for part in ("mean", "sd", "median"):
                    assert row[f"{value}_{part}"] == pytest.approx(found[part], nan_ok=True)
            assert row.average_b_ms == condition["averaged_beat"]["b_ms"]
        for change in line["changes"]:
            for value, found in change["values"].items():
                row = changes[(changes.person == line["person"]) & (changes.value == value)].iloc[0]
                assert row.change == found["change"]
                assert row.ci_low == found["ci_low"]
                assert row.df == found["df"]
    pep = across[across.value == "pep_ms"].iloc[0]
    assert pep.persons == 2
    assert pandas.isna(pep.ci_low)
    assert pep.no_interval == "fewer than 3 persons with a change"
    assert conditions.sv_kubicek_ml_mean.notna().all()
    assert conditions.pep_ms_mean.dtype == "float64"


def test_the_readme_example_prints_what_the_readme_shows(data):
    text = (SOURCE / "README.md").read_text()
    blocks = [block for block in re.findall(r"(?:\n(?: {4}.*|))+", text)
              if "examview.reactivity(" in block]
    assert len(blocks) == 1
    paragraphs = "\n".join(line[4:] for line in blocks[0].split("\n")).strip("\n").split("\n\n")
    (data / "example.py").write_text("\n\n".join(paragraphs[:-1]) + "\n")
    package = str(pathlib.Path(examview.__file__).parent.parent)
    run = subprocess.run([sys.executable, "example.py"], cwd=data, capture_output=True,
                         text=True, timeout=120, env=dict(os.environ, PYTHONPATH=package))
    assert run.returncode == 0, run.stderr
    assert [line.rstrip() for line in run.stdout.splitlines()] == \
           [line.rstrip() for line in paragraphs[-1].split("\n")]


def test_what_keeps_a_result_from_being_right_is_one_exam_error(data):
    (data / "nobase.csv").write_text("file,person,condition\nraw_1_s_00.dat,1,task\n"
                                     "raw_2_s_00.dat,2,task\n")
    with pytest.raises(examview.ExamError,
                       match="^nobase.csv: 1 has no row of the baseline rest; "
                             "nobase.csv: 2 has no row of the baseline rest$"):
        examview.reactivity("nobase.csv", baseline="rest", rate=1000)
    (data / "columns.csv").write_text("file,person,condition,group\nraw_1_s_00.dat,1,rest,a\n")
    with pytest.raises(examview.ExamError, match='unknown column "group"'):
        examview.reactivity("columns.csv", baseline="rest", rate=1000)
    with pytest.raises(examview.ExamError, match="cannot read the reactivity sheet none.csv"):
        examview.reactivity("none.csv", baseline="rest", rate=1000)
    with pytest.raises(TypeError, match="calibration"):
        examview.reactivity("sheet.csv", baseline="rest", rate=1000, calibration="sheet.csv")
    with pytest.raises(TypeError):
        examview.reactivity("sheet.csv", "rest")
    with pytest.raises(ValueError, match="jobs must be at least 1"):
        examview.reactivity("sheet.csv", baseline="rest", rate=1000, jobs=0)
