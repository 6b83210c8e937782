"""What the module's tests share: examtool to compare with, the examinations, a Dask cluster.

CTest names the built module (PYTHONPATH), examtool and the data folders in the environment.
"""

import json
import os
import pathlib
import subprocess
import sys

import pytest

try:
    import examview  # noqa: F401
except ImportError as error:
    # A module built with the sanitisers loads only into an interpreter started with them.
    if not os.environ.get("EXAMVIEW_SANITIZED"):
        raise
    print(f"examview cannot be loaded by {sys.executable} under the sanitisers: {error}",
          file=sys.stderr)
    collect_ignore_glob = ["test_*.py"]

EXAMTOOL = os.environ.get("EXAMTOOL", "examtool")
SAMPLES = pathlib.Path(os.environ.get("EXAMVIEW_SAMPLES_DIR", "samples"))
BEATS_DATA = pathlib.Path(os.environ.get("EXAMVIEW_BEATS_DATA_DIR", "tests/beats/data"))
SHARED_ICG = pathlib.Path(os.environ.get("EXAMVIEW_ICG_DIR", "../shared/data/icg"))


def examtool(*arguments, check=True):
    """examtool's standard output for `arguments`."""
    run = subprocess.run([EXAMTOOL, *map(str, arguments)], capture_output=True, text=True)
    if check and run.returncode not in (0, 1):
        raise AssertionError(f"examtool {arguments}: {run.stderr}")
    return run.stdout


def counted_as_examtool(frame):
    """The table with its sample numbers as examtool's CSV names and counts them: q for
    q_sample, from 1 where Python counts from 0."""
    samples = [name for name in frame.columns if name.endswith("_sample")]
    return frame.assign(**{name: frame[name] + 1 for name in samples}).rename(
        columns={name: name[: -len("_sample")] for name in samples})


def examtool_json(*arguments):
    return [json.loads(line) for line in examtool(*arguments).splitlines()]


@pytest.fixture(scope="session")
def samples():
    return sorted(SAMPLES.glob("*.dat"))


def examination_bytes():
    """An examination record whose header passes every check (a date, 30 cm, 175 cm, 75 kg,
    120/80 mmHg) and whose channels are flat: it holds no beat."""
    record = bytearray(56544)
    date = b"12.03.2021"
    record[2] = len(date)
    record[3:3 + len(date)] = date
    for offset, value in ((514, 30), (516, 95), (518, 175), (520, 75), (522, 120), (524, 80)):
        record[offset:offset + 2] = value.to_bytes(2, "little", signed=True)
    return bytes(record)


@pytest.fixture(scope="session")
def real_exam():
    """The real ECG + impedance-cardiogram examination kept with the tests, at 1000 Hz."""
    return BEATS_DATA / "ea_1_n.dat"


@pytest.fixture(scope="session")
def shared_icg():
    """The shared expert files beside the project, when they are there."""
    files = sorted(SHARED_ICG.glob("*.dat"))
    if not files:
        pytest.skip(f"no shared ICG examinations in {SHARED_ICG}")
    return files


@pytest.fixture(scope="module")
def cluster_client():
    """A Dask cluster of two worker processes on this machine, and its client."""
    distributed = pytest.importorskip("distributed")
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=":0") as cluster:
        with distributed.Client(cluster) as client:
            yield client
