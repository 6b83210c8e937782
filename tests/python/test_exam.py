"""read() and analyze(): the record as examtool reads it, the window's analysis as it reports it."""

import gc
import io
import os
import threading
import weakref

import numpy
import pandas
import pytest

import examview
from conftest import examtool, examtool_json


def test_header_fields_are_those_of_examtool_analyze(samples, real_exam):
    for path in [*samples, real_exam]:
        exam = examview.read(path)
        header = examtool_json("analyze", path)[0]["header"]
        assert {name: getattr(exam, name) for name in header} == header
        assert exam.file == str(path)


def test_the_channels_are_the_samples_that_examtool_exports(real_exam):
    exam = examview.read(real_exam)
    exported = pandas.read_csv(io.StringIO(examtool("export", real_exam, "--rate", 1000,
                                                    "--csv", "-")))
    assert exam.channels.shape == (3, 7000)
    assert exam.channels.dtype == numpy.int16
    for channel in range(3):
        numpy.testing.assert_array_equal(exam.channels[channel],
                                         exported[f"Channel {channel + 1}"])


def test_the_channels_are_the_examinations_own_read_only_memory(real_exam):
    exam = examview.read(real_exam)
    first, second = exam.channels, exam.channels
    assert first.__array_interface__["data"][0] == second.__array_interface__["data"][0]
    assert first.base is exam
    assert not first.flags.writeable
    with pytest.raises(ValueError):
        first[0, 0] = 1
    channels, alive = first, weakref.ref(exam)
    del exam, first, second
    gc.collect()
    assert alive() is not None  # the array keeps the examination, whose memory it is, alive
    del channels
    gc.collect()
    assert alive() is None


def test_bytes_read_as_the_file_that_holds_them(real_exam):
    data = real_exam.read_bytes()
    from_file, from_bytes = examview.read(real_exam), examview.read(data)
    numpy.testing.assert_array_equal(from_file.channels, from_bytes.channels)
    assert from_bytes.patient_name == from_file.patient_name
    assert from_bytes.file == ""
    assert examview.read(bytearray(data) + b"rest").height == from_file.height


def test_errors_carry_examtools_messages(tmp_path):
    short = tmp_path / "short.dat"
    short.write_bytes(bytes(100))
    unreadable = tmp_path / "unreadable.dat"
    unreadable.write_bytes(bytes(56544))
    unreadable.chmod(0)
    cases = [tmp_path / "missing.dat", tmp_path / "no-folder" / "x.dat", short, tmp_path]
    if os.geteuid() != 0:
        cases.append(unreadable)
    for path in cases:
        expected = examtool_json("analyze", path)[0]["error"]
        with pytest.raises(examview.ExamError, match=f"^{expected}$"):
            examview.read(path)
    with pytest.raises(examview.ExamError,
                       match="^not an examination: 56543 bytes, where an examination holds 56544$"):
        examview.read(bytes(56543))
    assert issubclass(examview.ExamError, Exception)


def test_analyze_is_examtool_analyze(samples, real_exam, shared_icg, tmp_path):
    blank = tmp_path / "blank.dat"  # flat channels: Data fails, and the analysis says so
    blank.write_bytes(bytes(56544))
    for path in [*samples, real_exam, *shared_icg, blank]:
        expected = examtool_json("analyze", path)[0]
        assert examview.analyze(path) == expected
        assert examview.analyze(examview.read(path)) == expected


def test_a_read_lets_other_threads_run(tmp_path, real_exam):
    """A read waits for a pipe with Python's lock released, so the writer can run meanwhile."""
    pipe = tmp_path / "pipe.dat"
    os.mkfifo(pipe)
    read = []
    reader = threading.Thread(target=lambda: read.append(examview.read(pipe)))
    reader.start()
    with open(pipe, "wb") as writer:
        writer.write(real_exam.read_bytes())
    reader.join(timeout=30)
    assert read and read[0].height == examview.read(real_exam).height


def test_an_exam_pickles_with_its_header_and_channels(real_exam):
    import pickle

    exam = examview.read(real_exam)
    again = pickle.loads(pickle.dumps(exam))
    assert again.file == exam.file and again.patient_name == exam.patient_name
    assert (again.channels == exam.channels).all() and not again.channels.flags.writeable
    from_bytes = pickle.loads(pickle.dumps(examview.read(real_exam.read_bytes())))
    assert repr(from_bytes) == "<examview.Exam from bytes>"
    with pytest.raises(ValueError, match="not the state"):
        examview.Exam.__new__(examview.Exam).__setstate__((b"x", b"short", 0))


def test_a_file_systems_error_is_also_an_os_error_naming_the_path(tmp_path):
    missing = tmp_path / "missing.dat"
    for call in (examview.read, lambda path: examview.beats(path, 1000)):
        with pytest.raises(examview.ExamFileError) as raised:
            call(missing)
        assert isinstance(raised.value, OSError) and isinstance(raised.value, examview.ExamError)
        assert str(raised.value) == "File not found" and raised.value.filename == str(missing)
    # What is no examination is no error of the file system.
    with pytest.raises(examview.ExamError) as raised:
        examview.read(bytes(10))
    assert not isinstance(raised.value, OSError)
