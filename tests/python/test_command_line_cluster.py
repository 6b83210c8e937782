"""archive() on a cluster started as its users start one: a scheduler and two workers from the
command line, on 127.0.0.1 at ports free at the time, each process ended by its id."""

import json
import os
import subprocess
import sys
import time

import pandas
import pytest

import examview

distributed = pytest.importorskip("distributed")


def started(tmp_path, name, *arguments):
    log = open(tmp_path / f"{name}.log", "w")
    return subprocess.Popen([sys.executable, "-m", *arguments], stdout=log,
                            stderr=subprocess.STDOUT, cwd=tmp_path)


@pytest.fixture
def command_line_client(tmp_path):
    """A Client of a scheduler and two worker processes started from the command line."""
    address_file = tmp_path / "scheduler.json"
    processes = [started(tmp_path, "scheduler", "distributed.cli.dask_scheduler", "--host",
                         "127.0.0.1", "--port", "0", "--no-dashboard", "--scheduler-file",
                         str(address_file))]
    try:
        while not address_file.exists() or not address_file.read_text().strip():
            assert processes[0].poll() is None, (tmp_path / "scheduler.log").read_text()
            time.sleep(0.05)
        address = json.loads(address_file.read_text())["address"]
        for n in range(2):
            processes.append(started(tmp_path, f"worker{n}", "distributed.cli.dask_worker",
                                     address, "--host", "127.0.0.1", "--nthreads", "1",
                                     "--no-dashboard"))
        with distributed.Client(address) as client:
            client.wait_for_workers(2, timeout=120)
            yield client
    finally:
        for process in reversed(processes):
            process.terminate()
        for process in reversed(processes):
            try:
                process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                os.kill(process.pid, 9)
                process.wait()


def test_a_command_line_cluster_gives_the_table_of_one_process(command_line_client, real_exam,
                                                               samples, tmp_path):
    files = [real_exam, *samples, tmp_path / "missing.dat"] * 3
    alone = examview.archive(files, 1000)
    pandas.testing.assert_frame_equal(examview.archive(files, 1000, client=command_line_client),
                                      alone)
    lazy = examview.archive(files, 1000, client=command_line_client, lazy=True)
    pandas.testing.assert_frame_equal(lazy.compute().reset_index(drop=True), alone)
