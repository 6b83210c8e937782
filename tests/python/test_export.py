"""export(): EDF+, WFDB and CSV written as `examtool export` writes them."""

import os
import signal
import subprocess
import sys
import threading
import time
import warnings

import pytest

import examview
from conftest import examtool

SETTINGS = ({"labels": {1: "ECG", 2: "dZ/dt"}, "units": {2: "Ohm/s"}, "gains": {2: "0.0005"},
             "window_markers": True, "b_rule": "debski1993"},
            ["--label", "1=ECG", "--label", "2=dZ/dt", "--unit", "2=Ohm/s", "--gain", "2=0.0005",
             "--window-markers", "--b-rule", "debski1993"])


@pytest.mark.parametrize("options, arguments", [({}, []), SETTINGS])
def test_the_files_are_examtools_byte_for_byte(real_exam, tmp_path, options, arguments):
    ours, theirs = tmp_path / "ours", tmp_path / "theirs"
    ours.mkdir()
    theirs.mkdir()
    written = examview.export(examview.read(real_exam), 1000, edf=ours / "rec.edf",
                              wfdb=ours / "rec", csv=ours / "rec.csv", **options)
    examtool("export", real_exam, "--rate", 1000, "--edf", theirs / "rec.edf", "--wfdb",
             theirs / "rec", "--csv", theirs / "rec.csv", *arguments)
    names = ["rec.edf", "rec.hea", "rec.dat", "rec.atr", "rec.csv", "rec-markers.csv"]
    assert written == [str(ours / name) for name in names]
    for name in names:
        assert (ours / name).read_bytes() == (theirs / name).read_bytes(), name


def test_a_failed_format_leaves_none_of_the_files(real_exam, tmp_path):
    with pytest.raises(examview.ExamError,
                       match=f"^cannot write {tmp_path}/missing/rec.hea: No such file"):
        examview.export(real_exam, 1000, edf=tmp_path / "rec.edf", wfdb=tmp_path / "missing" / "rec")
    assert list(tmp_path.iterdir()) == []


def test_the_examination_itself_is_never_written(real_exam, tmp_path):
    copy = tmp_path / "exam.dat"
    copy.write_bytes(real_exam.read_bytes())
    with pytest.raises(ValueError, match="is the input file"):
        examview.export(copy, 1000, edf=copy)
    assert copy.read_bytes() == real_exam.read_bytes()


@pytest.mark.parametrize("options, match", [
    ({}, "needs one or more"),
    ({"csv": "-"}, "not standard output"),
    ({"csv": "x.csv", "labels": {4: "ECG"}}, "channel 1 to 3"),
    ({"csv": "x.csv", "gains": {1: "-2"}}, "positive decimal"),
    ({"csv": "x.csv", "b_rule": "steepest"}, "unknown B rule steepest"),
])
def test_bad_options_are_refused(real_exam, options, match):
    with pytest.raises(ValueError, match=match):
        examview.export(real_exam, 1000, **options)


def run_bounded(code, *arguments):
    """Runs `code` in an interpreter of its own; one that waits for ever is ended, and fails."""
    try:
        return subprocess.run([sys.executable, "-c", code, *map(str, arguments)], timeout=30,
                              capture_output=True, text=True)
    except subprocess.TimeoutExpired:
        pytest.fail("the export waited for ever")


def test_an_export_that_adds_a_format_beside_an_earlier_one_ends(real_exam, tmp_path):
    out = tmp_path / "out"
    out.mkdir()
    # The earlier output is reached through its own folder, the new one by the name as given.
    done = run_bounded(
        "import sys, examview\n"
        "exam, out = sys.argv[1], sys.argv[2] + '/../out/'\n"
        "examview.export(exam, 1000, edf=out + 'x.edf')\n"
        "examview.export(exam, 1000, edf=out + 'x.edf', csv=out + 'x.csv', wfdb=out + 'x')\n",
        real_exam, out)
    assert done.returncode == 0, done.stderr
    assert sorted(p.name for p in out.iterdir()) == [
        "x-markers.csv", "x.atr", "x.csv", "x.dat", "x.edf", "x.hea"]


def ends_by_itself(pid, deadline):
    """Whether child `pid` exits with 0 before `deadline`; one that is still there is killed."""
    while time.monotonic() < deadline:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            return os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0
        time.sleep(0.005)
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    return False


@pytest.mark.skipif(
    bool(os.environ.get("EXAMVIEW_SANITIZED")),
    reason="the sanitiser's own allocator may stay locked in a child forked beside a thread",
)
def test_children_forked_while_a_thread_exports_export_too(real_exam, tmp_path):
    exam = examview.read(real_exam)
    stop = threading.Event()

    def export_in_a_loop():
        while not stop.is_set():
            examview.export(exam, 1000, edf=tmp_path / "parent.edf", csv=tmp_path / "parent.csv")

    exporting = threading.Thread(target=export_in_a_loop, daemon=True)
    exporting.start()
    children = []
    try:
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", DeprecationWarning)  # a fork beside a thread
            for child in range(20):
                pid = os.fork()
                if pid == 0:
                    status = 1
                    try:
                        examview.export(exam, 1000, csv=tmp_path / f"child{child}.csv")
                        status = 0
                    finally:
                        os._exit(status)
                children.append(pid)
                time.sleep(0.002)
    finally:
        # The children first: one that hangs may hold a lock that the thread waits for.
        deadline = time.monotonic() + 20
        ended = sum(ends_by_itself(pid, deadline) for pid in children)
        stop.set()
        exporting.join(timeout=20)
    assert not exporting.is_alive()
    assert ended == 20
    assert not [p.name for p in tmp_path.iterdir() if p.name.startswith(".examtool-")]


@pytest.mark.parametrize("outputs, match", [
    ({"csv": "exam.beats.json"}, "the output .*/exam.beats.json is the corrections file of"),
    ({"edf": "x-markers.csv", "csv": "x.csv"},
     "the output .*/x-markers.csv of csv= is also the output of edf="),
    ({"wfdb": "rec", "csv": "./rec.hea"}, "the output .*/rec.hea of csv= is also the output of wfdb="),
])
def test_outputs_that_are_the_runs_files_or_one_another_are_refused(real_exam, tmp_path, outputs,
                                                                    match):
    copy = tmp_path / "exam.dat"
    copy.write_bytes(real_exam.read_bytes())
    before = sorted(tmp_path.iterdir())
    with pytest.raises(ValueError, match=match):
        examview.export(copy, 1000, **{k: f"{tmp_path}/{v}" for k, v in outputs.items()})
    assert sorted(tmp_path.iterdir()) == before
