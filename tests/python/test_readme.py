"""The README's Python examples, run as they are written: what they print is what the README
shows, so that it cannot go stale."""

import os
import pathlib
import re
import shutil
import subprocess
import sys

import pytest

import examview
from conftest import BEATS_DATA

README = pathlib.Path(os.environ.get("EXAMVIEW_SOURCE_DIR", ".")) / "README.md"


def examples():
    """The README's Python examples as (code, printed lines): each indented block of the Python
    section that imports examview, its last paragraph what it prints."""
    text = README.read_text()
    section = text[text.index("## Python"):text.index("\n## ", text.index("## Python") + 1)]
    found = []
    for block in re.findall(r"(?:\n(?: {4}.*|))+", section):
        lines = [line[4:] for line in block.split("\n")]
        paragraphs = "\n".join(lines).strip("\n").split("\n\n")
        if "import examview" in paragraphs[0] and len(paragraphs) > 1:
            found.append(("\n\n".join(paragraphs[:-1]) + "\n", paragraphs[-1].split("\n")))
    return found


def test_the_readme_has_its_three_examples():
    assert len(examples()) == 3


@pytest.mark.parametrize("index", range(3))
def test_a_readme_example_prints_what_the_readme_shows(index, request, tmp_path):
    code, printed = examples()[index]
    shutil.copyfile(BEATS_DATA / "ea_1_n.dat", tmp_path / "exam.dat")
    (tmp_path / "archive").mkdir()
    shared = request.getfixturevalue("shared_icg") if '"archive"' in code else []
    for path in [p for p in shared if p.name.startswith("raw_")][:6]:
        shutil.copyfile(path, tmp_path / "archive" / path.name)
    (tmp_path / "archive" / "broken.dat").write_bytes(bytes(100))
    (tmp_path / "example.py").write_text(code)
    # The module these tests run against, wherever the example runs.
    package = str(pathlib.Path(examview.__file__).parent.parent)
    environment = dict(os.environ, PYTHONPATH=package)
    run = subprocess.run([sys.executable, "example.py"], cwd=tmp_path, capture_output=True,
                         text=True, timeout=120, env=environment)
    assert run.returncode == 0, run.stderr
    assert [line.rstrip() for line in run.stdout.splitlines()] == \
           [line.rstrip() for line in printed]
