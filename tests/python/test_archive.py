"""archive(): the beats of many files as one table, in one process or on Dask workers."""

import itertools
import os
import pathlib
import shutil
import signal
import threading
import time

import pandas
import pytest

import examview


def files_in_order(table):
    """The files of the table's rows, each run of rows of one file once."""
    return [file for file, _ in itertools.groupby(table["file"])]


@pytest.fixture
def archive_files(real_exam, samples, tmp_path):
    """Examinations with a missing and a short file among them, and two that read but hold no
    beat: a flat record and one of 0xFF bytes."""
    short = tmp_path / "short.dat"
    short.write_bytes(bytes(10))
    # The real examination's header, its channels flat or all 0xFF.
    record = real_exam.read_bytes()
    flat = tmp_path / "flat.dat"
    flat.write_bytes(record[:526] + bytes(42000) + record[526 + 42000:])
    full = tmp_path / "ff.dat"
    full.write_bytes(record[:526] + b"\xff" * 42000 + record[526 + 42000:])
    return [real_exam, *samples, tmp_path / "missing.dat", flat, real_exam, short, full,
            *samples]


def test_one_table_of_every_file_in_order_with_errors_as_rows(archive_files):
    table = examview.archive(archive_files, 1000, icg_gain=0.0005)
    parts, summaries, empty = [], [], []
    for path in archive_files:
        try:
            part = examview.beats(path, 1000, icg_gain=0.0005)
        except examview.ExamError as error:
            assert len(table[table["file"] == str(path)]) == 1
            assert table.loc[table["file"] == str(path), "error"].item() == str(error)
            summaries.append(None)
            continue
        summaries.append(part.attrs["summary"])
        if len(part) == 0:
            empty.append(str(path))
            continue
        part.insert(1, "beat", pandas.array(range(len(part)), dtype="Int64"))
        parts.append(part.assign(error=None, warnings=[tuple(part.attrs["warnings"])] * len(part)))
    assert table.attrs["summaries"] == summaries
    good = table[table["error"].isna() & table["beat"].notna()].reset_index(drop=True)
    pandas.testing.assert_frame_equal(good, pandas.concat(parts, ignore_index=True),
                                      check_dtype=False)
    assert files_in_order(table) == [str(path) for path in archive_files]
    assert str(table["r_sample"].dtype) == "Int64" and str(table["beat"].dtype) == "Int64"
    assert table.beat.notna().sum() == sum(map(len, parts))


def test_a_file_that_reads_but_has_no_beat_is_one_row_with_its_reason(archive_files):
    table = examview.archive(archive_files, 1000)
    for name in ("flat.dat", "ff.dat"):
        [row] = table[table["file"].str.endswith(name)].itertuples()
        assert pandas.isna(row.beat) and pandas.isna(row.r_sample) and pandas.isna(row.hr_bpm)
        assert row.reasons == "no beats found" and row.error is None
        assert row.warnings == tuple(examview.beats(row.file, 1000).attrs["warnings"])


def test_the_per_file_table_has_a_row_per_file_keyed_by_it(archive_files):
    table, files = examview.archive(archive_files, 1000, icg_gain=0.0005, per_file=True)
    assert list(files.index) == [str(path) for path in archive_files]
    assert files.index.name == "file"
    assert files["beats"].sum() == table.beat.notna().sum()
    assert files["beats"].iloc[0] == len(examview.beats(archive_files[0], 1000))
    assert list(files["error"].isna()) == [s is not None for s in table.attrs["summaries"]]
    first = table.attrs["summaries"][0]
    assert files["summary.hr_bpm"].iloc[0] == first["hr_bpm"]
    assert files["calibration.icg_gain_ohm_s_per_count"].iloc[0] == 0.0005
    assert list(files["warnings"]) == list(table.groupby("file", sort=False)["warnings"].first()[
        [str(path) for path in archive_files]])


def test_threads_of_one_call_give_the_table_of_one_thread(archive_files):
    alone, alone_files = examview.archive(archive_files * 3, 1000, per_file=True)
    threaded, threaded_files = examview.archive(archive_files * 3, 1000, jobs=5, per_file=True)
    pandas.testing.assert_frame_equal(threaded, alone)
    pandas.testing.assert_frame_equal(threaded_files, alone_files)
    # Each file's summary as beats() gives it, whichever thread made it, and its own: the
    # files' dicts share their texts, never themselves.
    summaries = threaded.attrs["summaries"]
    assert summaries == alone.attrs["summaries"]
    first = archive_files[0]
    assert summaries[0] == summaries[len(archive_files)] == examview.beats(
        first, 1000).attrs["summary"]
    summaries[0]["reasons"].clear()
    assert summaries[len(archive_files)]["reasons"] == alone.attrs["summaries"][0]["reasons"] != {}
    with pytest.raises(ValueError, match="jobs"):
        examview.archive(archive_files, 1000, jobs=0)


@pytest.mark.parametrize("paths, rate, message", [
    ("exam.dat", 1000, "paths must be a list of paths, not one path"),
    (b"exam.dat", 1000, "paths must be a list of paths, not one path"),
    (["exam.dat"], "1000", "rate must be a number of Hz or None, not str"),
])
def test_one_path_for_a_list_and_a_rate_as_text_are_type_errors(paths, rate, message):
    with pytest.raises(TypeError, match=f"^{message}"):
        examview.archive(paths, rate)


def test_two_worker_processes_give_the_table_of_one_process(cluster_client, archive_files):
    alone = examview.archive(archive_files, 1000)
    on_cluster = examview.archive(archive_files, 1000, client=cluster_client)
    pandas.testing.assert_frame_equal(on_cluster, alone)


def test_a_sheet_on_two_workers_gives_the_table_and_the_warning_of_one_process(
        cluster_client, archive_files, real_exam, tmp_path):
    sheet = tmp_path / "sheet.csv"
    sheet.write_text(f"file,icg_gain,z0,rate\n{real_exam},0.0005,30,500\n"
                     "lost.dat,0.0005,25,\nshort.dat,0.0005,20,\n")
    with pytest.warns(UserWarning) as alone_warned:
        alone = examview.archive(archive_files, 1000, calibration=sheet)
    with pytest.warns(UserWarning) as cluster_warned:
        on_cluster = examview.archive(archive_files, 1000, client=cluster_client,
                                      calibration=sheet)
    pandas.testing.assert_frame_equal(on_cluster, alone)
    # Dask may warn of its own things (a port in use, a large graph), and the files of their
    # rates, beside the sheet.
    def sheets(warned):
        return [str(warning.message) for warning in warned
                if str(warning.message).startswith(str(sheet))]
    told = sheets(cluster_warned)
    assert told == sheets(alone_warned)
    assert told == [f"{sheet} line 3: names no input: lost.dat"]
    assert alone.attrs["summaries"][0]["hr_bpm"] != examview.beats(
        real_exam, 1000).attrs["summary"]["hr_bpm"]  # at the sheet's 500 Hz


def test_relative_paths_are_read_from_the_callers_folder_on_the_workers(
        cluster_client, real_exam, tmp_path, monkeypatch):
    shutil.copyfile(real_exam, tmp_path / "here.dat")
    monkeypatch.chdir(tmp_path)  # the workers started in another folder
    table = examview.archive(["here.dat", "missing.dat"], 1000, client=cluster_client)
    assert files_in_order(table) == ["here.dat", "missing.dat"]
    assert list(table.groupby("file", sort=False)["error"].first().fillna("")) == [
        "", "File not found"]
    pandas.testing.assert_frame_equal(table, examview.archive(["here.dat", "missing.dat"], 1000))


def test_a_lazy_table_stays_on_the_workers_until_computed(cluster_client, archive_files):
    lazy = examview.archive(archive_files, 1000, client=cluster_client, lazy=True)
    assert lazy.npartitions > 1
    assert list(lazy.columns) == list(examview.archive([], 1000).columns)
    computed = lazy.compute().reset_index(drop=True)
    alone = examview.archive(archive_files, 1000)
    pandas.testing.assert_frame_equal(computed, alone, check_index_type=False)
    with pytest.raises(ValueError, match="lazy"):
        examview.archive(archive_files, 1000, lazy=True)


def holders(pipe, pids):
    """The processes among `pids` that have `pipe` open."""
    found = []
    for pid in pids:
        try:
            fds = os.listdir(f"/proc/{pid}/fd")
        except (FileNotFoundError, PermissionError):
            continue
        for fd in fds:
            try:
                if os.readlink(f"/proc/{pid}/fd/{fd}") == str(pipe):
                    found.append(pid)
            except FileNotFoundError:
                pass
    return found


def dead(pid):
    """Whether the process `pid` has ended: gone, or a zombie, its files closed."""
    try:
        stat = pathlib.Path(f"/proc/{pid}/stat").read_text()
    except (FileNotFoundError, ProcessLookupError):
        return True
    return stat[stat.rindex(")") + 2] in "ZX"


def fifo_run(distributed, tmp_path, real_exam, files, runs_again=True):
    """archive() on two workers, the one reading a pipe among `files` killed while it reads.

    The part on the pipe tells when it reads by opening it: the test's open for writing returns
    just then, and the worker that holds the pipe open is the one killed, once every other part
    is done. The test's end stays open, so that the part's second run (`runs_again`) opens the
    pipe at once; the examination is written once a worker has it open again. No timer
    decides."""
    pipe = tmp_path / "pipe.dat"
    os.mkfifo(pipe)
    paths = [*files, pipe, *files]
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=":0") as cluster, \
            distributed.Client(cluster) as client:
        def worker_pids():  # of the workers that answer: the killed one is gone
            return [pid for pid in client.run(os.getpid, on_error="return").values()
                    if isinstance(pid, int)]

        result = []
        run = threading.Thread(target=lambda: result.append(
            examview.archive(paths, 1000, client=client)))
        run.start()
        writer = os.open(pipe, os.O_WRONLY)  # returns once the part on the pipe opens it
        while not holders(pipe, worker_pids()):  # its open has returned in the worker too
            time.sleep(0.01)
        [reader] = holders(pipe, worker_pids())
        # The other parts end while the pipe's waits, so that the kill is the pipe's alone.
        while sum(1 for held in client.who_has().values() if held) < len(paths) - 1:
            time.sleep(0.01)
        os.kill(reader, signal.SIGKILL)
        while not dead(reader):
            time.sleep(0.01)
        if runs_again:
            while not holders(pipe, worker_pids()):
                time.sleep(0.01)
            os.write(writer, real_exam.read_bytes())
        os.close(writer)
        run.join(timeout=120)
        assert result, "the run did not end after its worker was killed"
        return paths, result[0]


def test_a_worker_killed_during_the_run_still_gives_every_files_row(real_exam, samples, tmp_path):
    distributed = pytest.importorskip("distributed")
    paths, table = fifo_run(distributed, tmp_path, real_exam, [real_exam, *samples])
    assert files_in_order(table) == [str(path) for path in paths]
    assert table["error"].isna().all()
    pandas.testing.assert_frame_equal(table, examview.archive(
        [path if path.name != "pipe.dat" else real_exam for path in paths], 1000).assign(
        file=table["file"]))


def test_a_part_whose_workers_keep_dying_is_rows_of_errors(real_exam, samples, tmp_path):
    distributed = pytest.importorskip("distributed")
    import dask

    with dask.config.set({"distributed.scheduler.allowed-failures": 0}):
        paths, table = fifo_run(distributed, tmp_path, real_exam, [real_exam, *samples],
                                runs_again=False)
    failed = table[table["error"].notna()]
    assert list(failed["file"]) == [str(tmp_path / "pipe.dat")]
    assert failed["error"].item().startswith("worker lost: ")
    assert table[table["error"].isna()]["file"].nunique() == len(samples) + 1


@pytest.mark.parametrize("rate, options, error", [
    (0, {}, ValueError), (1000, {"b_rule": "steepest"}, ValueError), (1000, {"z": 25}, TypeError)])
def test_bad_options_are_refused_before_any_file(real_exam, rate, options, error):
    with pytest.raises(error):
        examview.archive([real_exam], rate, **options)
