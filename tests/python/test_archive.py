"""archive(): the beats of many files as one table, in one process or on Dask workers."""

import itertools
import os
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
    """Examinations with a missing and a short file among them."""
    short = tmp_path / "short.dat"
    short.write_bytes(bytes(10))
    return [real_exam, *samples, tmp_path / "missing.dat", real_exam, short, *samples]


def test_one_table_of_every_file_in_order_with_errors_as_rows(archive_files):
    table = examview.archive(archive_files, 1000, icg_gain=0.0005)
    parts, summaries = [], []
    for path in archive_files:
        try:
            part = examview.beats(path, 1000, icg_gain=0.0005)
        except examview.ExamError as error:
            assert len(table[table["file"] == str(path)]) == 1
            assert table.loc[table["file"] == str(path), "error"].item() == str(error)
            summaries.append(None)
            continue
        parts.append(part.assign(error=None))
        summaries.append(part.attrs["summary"])
    assert table.attrs["summaries"] == summaries
    good = table[table["error"].isna()].reset_index(drop=True)
    pandas.testing.assert_frame_equal(good, pandas.concat(parts, ignore_index=True),
                                      check_dtype=False)
    assert files_in_order(table) == [str(path) for path in archive_files]
    assert str(table["r"].dtype) == "Int64"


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


def fifo_run(distributed, tmp_path, real_exam, files):
    """archive() on two workers, one of them killed while it waits for a pipe among `files`."""
    pipe = tmp_path / "pipe.dat"
    os.mkfifo(pipe)
    paths = [*files, pipe, *files]
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=":0") as cluster, \
            distributed.Client(cluster) as client:
        result = []
        run = threading.Thread(target=lambda: result.append(
            examview.archive(paths, 1000, client=client)))
        run.start()
        # Every other part ends (so few files go one to a part); the one on the pipe waits.
        deadline = time.monotonic() + 60
        while True:
            busy = {worker: tasks for worker, tasks in client.processing().items() if tasks}
            done = [key for key, holders in client.who_has().items() if holders]
            if len(done) == len(paths) - 1 and len(busy) == 1:
                break
            if time.monotonic() > deadline:
                pytest.fail(f"the part on the pipe was never the only one left: {len(done)} of "
                            f"{len(paths)} parts done, busy: {busy}")
            time.sleep(0.05)
        worker = next(iter(busy))
        pid = client.run(os.getpid, workers=[worker])[worker]
        os.kill(pid, 9)
        # The part runs again on a worker that is left, and gets its examination this time.
        writer = threading.Thread(target=lambda: pipe.write_bytes(real_exam.read_bytes()),
                                  daemon=True)
        writer.start()
        run.join(timeout=60)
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
        paths, table = fifo_run(distributed, tmp_path, real_exam, [real_exam, *samples])
    failed = table[table["error"].notna()]
    assert list(failed["file"]) == [str(tmp_path / "pipe.dat")]
    assert failed["error"].item().startswith("worker lost: ")
    assert table[table["error"].isna()]["file"].nunique() == len(samples) + 1


@pytest.mark.parametrize("rate, options, error", [
    (0, {}, ValueError), (1000, {"b_rule": "steepest"}, ValueError), (1000, {"z": 25}, TypeError)])
def test_bad_options_are_refused_before_any_file(real_exam, rate, options, error):
    with pytest.raises(error):
        examview.archive([real_exam], rate, **options)
