# The module as a user meets it: its manual page, a docstring on every name, stubs that match
# what the module has and what help() shows, examples that run, and no display or sound server
# needed.
import ast
import doctest
import inspect
import pathlib
import pydoc
import re
import sys

import numpy as np
import pytest

import children
import kest
import readme

ROOT = pathlib.Path(__file__).resolve().parents[2]
PUBLIC = {name: getattr(kest, name) for name in kest.__all__}
CLASSES = {name: value for name, value in PUBLIC.items() if inspect.isclass(value)}


def public_members(cls):
    return sorted(n for n, v in vars(cls).items()
                  if not n.startswith("_") and (callable(v) or isinstance(v, property)
                                                or inspect.isdatadescriptor(v)))


def test_help_reads_like_a_manual_page():
    page = pydoc.render_doc(kest, renderer=pydoc.plaintext)
    for part in ("kest.Settings", "kest.Simulator(settings=None)", "Example", "blocks(n)",
                 "scipy.signal.sosfilt", "GIL", "pickle", "TypeError", "ValueError"):
        assert part in page, part
    for name in kest.__all__ + ["__version__"]:
        assert name in kest.__doc__, name


def test_every_public_name_has_a_docstring():
    assert kest.__doc__ and len(kest.__doc__.splitlines()) > 20
    for name, value in CLASSES.items():
        assert (value.__doc__ or "").strip(), name
        if not issubclass(value, Exception):
            for member in public_members(value):
                attribute = inspect.getattr_static(value, member)
                doc = (attribute.__doc__ or "") if isinstance(attribute, property) else \
                    (getattr(value, member).__doc__ or "").partition("\n\n")[2]
                assert doc.strip(), f"{name}.{member}: no text beyond the signature"


def test_classes_belong_to_the_package_so_that_pickles_name_them_there():
    for name, value in CLASSES.items():
        assert value.__module__ == "kest", name


def test_the_version_is_the_version_blocks():
    version_block = (ROOT / "res" / "Version.cpp").read_text()
    (product,) = re.findall(r'"ProductVersion", "(\d+), (\d+), (\d+), (\d+)"', version_block)
    assert kest.__version__ == ".".join(product)


def test_the_module_is_built_on_the_engine_core_alone():
    """Its arrays are the core's rows: it includes nothing of kest-render or the window."""
    core = ROOT / "core"
    wrong = []
    for source in sorted((ROOT / "python").glob("*.[ch]*")):
        for included in re.findall(r'^#include "([^"]+)"', source.read_text(), re.M):
            if not (included.startswith(("python/", "platform/base/"))
                    or (core / included).is_file()):
                wrong.append(f"{source.name}: {included}")
    assert wrong == []


def test_stubtest_finds_the_stubs_and_the_module_alike(tmp_path):
    run = children.run([sys.executable, "-m", "mypy.stubtest", "kest"], timeout=300,
                       cwd=tmp_path, env=children.environment(tmp_path))
    assert run.returncode == 0, run.stdout + run.stderr
    assert pathlib.Path(kest.__file__).with_name("py.typed").exists()


def stub_classes():
    stubs = ast.parse(pathlib.Path(kest.__file__).with_name("__init__.pyi").read_text())
    return {node.name: node for node in stubs.body if isinstance(node, ast.ClassDef)}


def stub_methods():
    return [(cls, node) for cls, tree in stub_classes().items() for node in tree.body
            if isinstance(node, ast.FunctionDef)
            and not any(ast.unparse(d) == "property" for d in node.decorator_list)]


def parameters(function):
    """Each parameter's name, kind and default, self left out."""
    a = function.args
    kinds = [(arg, "positional") for arg in a.posonlyargs + a.args] + \
        [(arg, "keyword") for arg in a.kwonlyargs]
    defaults = [None] * (len(a.posonlyargs + a.args) - len(a.defaults)) + a.defaults + \
        a.kw_defaults
    return [(arg.arg, kind, None if d is None else ast.literal_eval(d))
            for (arg, kind), d in zip(kinds, defaults) if arg.arg != "self"]


def shown_signature(cls, name):
    """The signature that help() shows for the method, the first line of its docstring."""
    line = getattr(getattr(kest, cls), name).__doc__.splitlines()[0]
    (function,) = ast.parse(f"def {line}: pass").body
    return function


# What help() may name in a signature: Python's types and the module's own, no C++ names.
SHOWN_NAMES = {"int", "float", "bool", "str", "bytes", "object", "None", "Optional", "Union",
               "Sequence", "Tuple", "os", "PathLike", "numpy", "ndarray", "int16", "float64",
               "kest", "Settings", "Simulator"}


@pytest.mark.parametrize("cls, stub", stub_methods(), ids=lambda v: getattr(v, "name", v))
def test_each_signature_that_help_shows_is_the_stubs(cls, stub):
    shown = shown_signature(cls, stub.name)
    assert parameters(shown) == parameters(stub)
    annotations = [arg.annotation for arg in shown.args.args + shown.args.kwonlyargs
                   if arg.arg != "self"] + [shown.returns]
    for annotation in annotations:
        names = {n.id for n in ast.walk(annotation) if isinstance(n, ast.Name)} | \
            {n.attr for n in ast.walk(annotation) if isinstance(n, ast.Attribute)}
        assert names <= SHOWN_NAMES, ast.unparse(annotation)
        assert ast.unparse(annotation) != "object" or stub.name == "__eq__"


def dtype_named_in(doc):
    (text,) = re.findall(r"dtype (\[.*?\])", " ".join(doc.split()))
    return np.dtype(ast.literal_eval(text))


@pytest.mark.parametrize("table", ["waveform", "response", "spectrum", "coefficients"])
def test_the_stubs_and_the_docstrings_name_each_tables_dtype(table):
    array = getattr(kest.Simulator(), table)()
    (stub,) = [node for cls, node in stub_methods() if node.name == table]
    assert dtype_named_in(getattr(kest.Simulator, table).__doc__) == array.dtype
    assert dtype_named_in(ast.get_docstring(stub)) == array.dtype


def test_the_manual_pages_example_runs():
    result = doctest.testmod(sys.modules["kest._kest"], extraglobs={"kest": kest},
                             optionflags=doctest.NORMALIZE_WHITESPACE)
    assert result.attempted > 0
    assert result.failed == 0


def test_it_works_without_a_display_or_a_sound_server(tmp_path):
    code = ("import kest, numpy\n"
            "s = kest.Simulator(kest.Settings().with_point(2, enable=True, freq_hz=500))\n"
            "print(len(s.blocks(2)), len(s.spectrum()), len(s.response()), len(s.waveform()))\n")
    run = children.run([sys.executable, "-c", code], timeout=60, env=children.environment(tmp_path),
                       cwd=tmp_path)
    assert run.returncode == 0, run.stderr
    assert run.stdout.split() == ["8000", "1001", "181", "4000"]


@pytest.mark.parametrize("n", range(len(readme.examples())))
def test_the_readmes_examples_run(tmp_path, n):
    script = tmp_path / "example.py"
    script.write_text(readme.examples()[n])
    run = children.run([sys.executable, str(script)], timeout=300,
                       env=children.environment(tmp_path), cwd=tmp_path)
    assert run.returncode == 0, run.stderr
