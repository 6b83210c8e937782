"""The files and the sheets keep the decimal point when the caller sets the users' locale."""

import locale

import pytest

import examview
from conftest import examtool


@pytest.fixture
def russian_locale():
    """ru_RU.UTF-8, whose decimal separator is a comma, set as a Python user sets it."""
    previous = locale.setlocale(locale.LC_ALL)
    try:
        locale.setlocale(locale.LC_ALL, "ru_RU.UTF-8")
    except locale.Error:
        pytest.fail("ru_RU.UTF-8 is not installed: scripts/install-deps makes it")
    assert locale.localeconv()["decimal_point"] == ","
    yield
    locale.setlocale(locale.LC_ALL, previous)


def test_an_export_writes_examtools_bytes_under_the_users_locale(russian_locale, real_exam,
                                                                 tmp_path):
    ours, theirs = tmp_path / "ours", tmp_path / "theirs"
    ours.mkdir()
    theirs.mkdir()
    examview.export(real_exam, 2.5, edf=ours / "rec.edf", wfdb=ours / "rec",
                    csv=ours / "rec.csv", gains={1: 0.3})
    examtool("export", real_exam, "--rate", 2.5, "--edf", theirs / "rec.edf", "--wfdb",
             theirs / "rec", "--csv", theirs / "rec.csv", "--gain", "1=0.3")
    header = (ours / "rec.hea").read_text().splitlines()
    assert header[0].startswith("rec 3 2.5 7000")
    assert " 3.33333333333(0)/adu " in header[1]
    assert (ours / "rec.edf").read_bytes()[244:252] == b"1.2     "
    for name in ["rec.edf", "rec.hea", "rec.dat", "rec.atr", "rec.csv", "rec-markers.csv"]:
        assert (ours / name).read_bytes() == (theirs / name).read_bytes(), name


def test_a_calibration_sheet_reads_its_decimal_points_under_the_users_locale(russian_locale,
                                                                            real_exam, tmp_path):
    sheet = tmp_path / "sheet.csv"
    sheet.write_text(f"file,icg_gain,z0\n{real_exam.name},0.0005,31.5\n")
    frame = examview.beats(real_exam, 1000, calibration=sheet)
    assert frame.attrs["summary"]["tfc_per_kohm"] == 31.75  # 1000 / Z0
