"""The same bad inputs give the same warnings through `examtool beats` and the module's beats and
archive: the examination check's, the corrections file's, the rate check's and the implausible
results'."""

import json
import shutil
import subprocess

import pytest

import examview
from conftest import EXAMTOOL

# The real examination's second beat has its B moved; a beat at R 17 is not found: a warning.
CORRECTIONS = {
    "format": "examview beat corrections", "version": 1, "rate_hz": 1000.0,
    "b_rule": "steep-onset",
    "beats": [{"r": 975, "b": 1092, "user": "anna", "time": "2026-12-25T04:20:00Z"},
              {"r": 17, "b": 40, "user": "anna", "time": "2026-12-25T04:20:41Z"}],
}

# Ten times the gain that gives the real examination a body's stroke volume and output.
TENFOLD = {"icg_gain": 0.005, "z0": 25}


def examtool_warnings(path, rate, options):
    """What `examtool beats` warns of for the file `path` on stderr (not what it tells of the
    run's options), and its JSON line."""
    arguments = [EXAMTOOL, "beats", str(path), "--rate", str(rate)]
    for name, value in options.items():
        arguments += ["--" + name.replace("_", "-"), str(value)]
    run = subprocess.run(arguments, capture_output=True, text=True, check=True)
    prefix = f"examtool: {path}: warning: "
    told = [line[len(prefix):] for line in run.stderr.splitlines() if line.startswith(prefix)]
    return told, json.loads(run.stdout)


def make_input(tmp_path, real_exam, longer, corrections):
    exam = tmp_path / "ea.dat"
    exam.write_bytes(real_exam.read_bytes() + (b"x" if longer else b""))
    if corrections:
        (tmp_path / "ea.beats.json").write_text(json.dumps(CORRECTIONS))
    return exam


# (a longer file, corrections beside it, rate, options, how the warnings begin)
CASES = {
    "examination check": (True, False, 1000, {}, ["may not be an examination: 56545 bytes"]),
    "corrections": (False, True, 1000, {}, ["{corrections}: no beat is found at R 17"]),
    "rate check": (False, False, 500, {}, ["the beats look recorded at about 1000 Hz"]),
    "implausible": (False, False, 1000, TENFOLD,
                    ["implausible results, check the calibration: stroke volume outside "]),
    "all": (True, True, 1000, TENFOLD,
            ["may not be an examination", "{corrections}: no beat", "implausible results"]),
}


@pytest.mark.parametrize("case", CASES)
def test_beats_warn_as_examtool_warns(case, real_exam, tmp_path):
    longer, corrections, rate, options, beginnings = CASES[case]
    exam = make_input(tmp_path, real_exam, longer, corrections)
    told, line = examtool_warnings(exam, rate, options)
    assert len(told) == len(beginnings), told
    for text, beginning in zip(told, beginnings):
        assert text.startswith(beginning.format(corrections=tmp_path / "ea.beats.json")), told
    with pytest.warns(UserWarning) as warned:
        frame = examview.beats(exam, rate, **options)
    assert frame.attrs["warnings"] == told
    assert [str(warning.message) for warning in warned] == told
    # The JSON's own warnings are the same texts.
    if line["summary"]["warning"]:
        assert line["summary"]["warning"] in told
    assert frame.attrs["corrections"] == line["corrections"]
    with pytest.warns(UserWarning):
        table = examview.archive([exam], rate, **options)
    assert list(table["warnings"].iloc[0]) == told


def test_an_implausible_z0_is_said_in_the_analysis_words_without_examtools_option(real_exam):
    told, _ = examtool_warnings(real_exam, 1000, {"icg_gain": 0.0005, "z0": 1})
    assert told == ["implausible results, check the calibration: Z0 outside 10-60 Ohm (--z0); "
                    "stroke volume outside 20-250 ml; cardiac output outside 1-20 l/min"]
    with pytest.warns(UserWarning):
        frame = examview.beats(real_exam, 1000, icg_gain=0.0005, z0=1)
    assert frame.attrs["warnings"] == [told[0].replace(" (--z0)", "")]
