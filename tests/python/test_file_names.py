"""File names as Python has them: str, bytes or os.PathLike, and names that are not UTF-8."""

import os
import pathlib

import pytest

import examview
from conftest import examtool_json


class BytesPath:
    """An os.PathLike whose path is bytes."""

    def __init__(self, path):
        self.path = os.fsencode(path)

    def __fspath__(self):
        return self.path


@pytest.fixture
def not_utf8(real_exam, tmp_path):
    """A copy of the real examination whose name has the byte 0xFF: str with a surrogate escape,
    as os.listdir and os.fsdecode give it."""
    path = os.fsdecode(os.path.join(os.fsencode(tmp_path), b"bad\xff.dat"))
    with open(path, "wb") as copy:
        copy.write(real_exam.read_bytes())
    return path


def shown(path):
    """The name as examtool's JSON and CSV show it: \\xNN for each byte that is not UTF-8."""
    return os.fsencode(path).replace(b"\xff", b"\\xff").decode()


def test_a_name_that_is_not_utf8_reads_in_every_form(not_utf8):
    for given in (not_utf8, pathlib.Path(not_utf8), BytesPath(not_utf8)):
        exam = examview.read(given)
        assert exam.file == not_utf8  # the name to open again
        assert exam.channels.shape == (3, 7000)
    assert repr(examview.read(not_utf8)).endswith("bad\\xff.dat>")
    assert examview.analyze(not_utf8)["file"] == shown(not_utf8)


def test_the_file_column_shows_the_name_as_examtool_does(not_utf8):
    table = examview.beats(not_utf8, 1000)
    assert len(table) > 0
    assert set(table["file"]) == {shown(not_utf8)}
    assert examview.file_text(not_utf8) == shown(not_utf8)
    assert examview.file_text(os.fsencode(not_utf8)) == shown(not_utf8)
    [line] = examtool_json("beats", "--rate", "1000", not_utf8)  # subprocess: os.fsencode
    assert line["file"] == shown(not_utf8)


def test_a_name_that_cannot_be_read_is_that_files_row(not_utf8, real_exam, tmp_path):
    nul = str(tmp_path / "nul\0.dat")
    files = [real_exam, not_utf8, os.fsencode(not_utf8), BytesPath(not_utf8), nul, str(real_exam)]
    table = examview.archive(files, 1000)
    errors = table.groupby("file", sort=False)["error"].first()
    assert list(errors.index) == [str(real_exam), shown(not_utf8), examview.file_text(nul)]
    assert errors.iloc[:2].isna().all()
    assert errors.iloc[2] == "Invalid filename"
    assert len(table[table["file"] == shown(not_utf8)]) == 3 * len(examview.beats(not_utf8, 1000))
    with pytest.raises(examview.ExamError, match="Invalid filename"):
        examview.read(nul)


def test_on_dask_the_healthy_files_of_a_part_stay_healthy(cluster_client, not_utf8, real_exam,
                                                          tmp_path):
    files = [real_exam, not_utf8, str(tmp_path / "nul\0.dat"), os.fsencode(not_utf8)]
    alone = examview.archive(files, 1000)
    on_cluster = examview.archive(files, 1000, client=cluster_client)
    assert on_cluster.equals(alone)
    assert on_cluster["error"].dropna().unique().tolist() == ["Invalid filename"]
