"""What the package ships besides its code: a type stub that matches the module, py.typed, and
sources that keep to the public APIs of pandas and pybind11."""

import ast
import inspect
import os
import pathlib
import re

import pytest

import examview

PACKAGE = pathlib.Path(examview.__file__).parent
SOURCES = pathlib.Path(os.environ.get("EXAMVIEW_SOURCE_DIR", ".")) / "src" / "python"


def stub():
    """The stub's top-level names: functions as (parameter names, kinds), classes as their
    members' names."""
    names = {}
    for node in ast.parse((PACKAGE / "__init__.pyi").read_text()).body:
        if isinstance(node, ast.FunctionDef):
            arguments = node.args
            names[node.name] = (
                [a.arg for a in arguments.posonlyargs + arguments.args]
                + [f"*{a.arg}" for a in [arguments.vararg] if a]
                + [f"{a.arg}=" for a in arguments.kwonlyargs]
                + [f"**{a.arg}" for a in [arguments.kwarg] if a])
        elif isinstance(node, ast.ClassDef):
            names[node.name] = {item.name for item in node.body if isinstance(item, ast.FunctionDef)}
        elif isinstance(node, ast.AnnAssign):
            names[node.target.id] = None
    return names


def parameters(function):
    """A function's parameters as the stub writes them: `name=` for a keyword-only one."""
    try:
        signature = inspect.signature(function)
    except ValueError:  # a native function: the signature pybind11 writes in its docstring
        first = function.__doc__.splitlines()[0]
        text = first[first.index("(") + 1 : first.rindex(") ->")]
        found, keyword_only = [], False
        for part in re.split(r",\s*(?![^\[]*\])", text):
            name = part.split(":")[0].split("=")[0].strip()
            if name == "*":
                keyword_only = True
            elif name:
                found.append(f"{name}=" if keyword_only and not name.startswith("*") else name)
        return found
    marks = {inspect.Parameter.VAR_POSITIONAL: "*{}", inspect.Parameter.KEYWORD_ONLY: "{}=",
             inspect.Parameter.VAR_KEYWORD: "**{}"}
    return [marks.get(p.kind, "{}").format(p.name) for p in signature.parameters.values()]


def test_the_stub_names_every_public_name_with_its_parameters():
    names = stub()
    assert sorted(names) == sorted(examview.__all__)
    for name in examview.__all__:
        value = getattr(examview, name)
        if inspect.isclass(value) and not issubclass(value, BaseException):
            public = {member for member in dir(value) if not member.startswith("_")}
            assert public <= names[name] | {"__init__"}, name
        elif callable(value) and not inspect.isclass(value):
            assert parameters(value) == names[name], name
    assert (PACKAGE / "py.typed").exists()


def test_the_sources_keep_to_public_apis():
    sources = [*SOURCES.glob("*.cpp"), *SOURCES.glob("*.h"), *SOURCES.glob("examview/*.py")]
    assert sources, f"no sources in {SOURCES}"
    for path in sources:
        text = path.read_text()
        for private in ("py::detail", "pandas.core", "pandas._libs", "_mgr"):
            assert private not in text, f"{path} uses {private}"


@pytest.mark.parametrize("name", ["beats", "archive"])
def test_the_options_are_keywords(name):
    options = ["b_rule", "icg_gain", "z0", "rho", "cvp", "calibration", "corrections"]
    signature = inspect.signature(getattr(examview, name))
    assert all(signature.parameters[option].kind == inspect.Parameter.KEYWORD_ONLY
               for option in options)
