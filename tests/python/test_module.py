# The module as a user meets it: its manual page, a docstring on every name, stubs that name
# what the module has, an example that runs, and no display or sound server needed.
import ast
import doctest
import inspect
import os
import pathlib
import pydoc
import re
import runpy
import subprocess
import sys

import kest

PUBLIC = {name: getattr(kest, name) for name in kest.__all__}


def public_members(cls):
    return sorted(n for n, v in vars(cls).items()
                  if not n.startswith("_") and (callable(v) or isinstance(v, property)
                                                or inspect.isdatadescriptor(v)))


def test_help_reads_like_a_manual_page():
    page = pydoc.render_doc(kest, renderer=pydoc.plaintext)
    for part in ("kest.Settings", "kest.Simulator(settings=None)", "Example", "blocks(n)",
                 "scipy.signal.sosfilt", "GIL", "pickle"):
        assert part in page, part


def test_every_public_name_has_a_docstring():
    assert kest.__doc__ and len(kest.__doc__.splitlines()) > 20
    for name, value in PUBLIC.items():
        assert (value.__doc__ or "").strip(), name
        if inspect.isclass(value) and not issubclass(value, Exception):
            for member in public_members(value):
                attribute = inspect.getattr_static(value, member)
                doc = (attribute.__doc__ or "") if isinstance(attribute, property) else \
                    (getattr(value, member).__doc__ or "").partition("\n\n")[2]
                assert doc.strip(), f"{name}.{member}: no text beyond the signature"


def test_classes_belong_to_the_package_so_that_pickles_name_them_there():
    for name, value in PUBLIC.items():
        assert value.__module__ == "kest", name


def stub_tree():
    stubs = pathlib.Path(kest.__file__).with_name("__init__.pyi")
    return ast.parse(stubs.read_text())


def test_the_stubs_name_exactly_what_the_module_has():
    classes = {node.name: node for node in stub_tree().body if isinstance(node, ast.ClassDef)}
    assert set(classes) == set(PUBLIC)
    for name, node in classes.items():
        stubbed = sorted(n.name for n in node.body
                         if isinstance(n, ast.FunctionDef) and not n.name.startswith("_"))
        if issubclass(PUBLIC[name], Exception):
            continue
        assert stubbed == public_members(PUBLIC[name]), name
    assert pathlib.Path(kest.__file__).with_name("py.typed").exists()


ROOT = pathlib.Path(__file__).resolve().parents[2]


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


def test_the_manual_pages_example_runs():
    result = doctest.testmod(sys.modules["kest._kest"], extraglobs={"kest": kest},
                             optionflags=doctest.NORMALIZE_WHITESPACE)
    assert result.attempted > 0
    assert result.failed == 0


def test_it_works_without_a_display_or_a_sound_server(tmp_path):
    code = ("import kest, numpy\n"
            "s = kest.Simulator(kest.Settings().with_point(2, enable=True, freq_hz=500))\n"
            "print(len(s.blocks(2)), len(s.spectrum()), len(s.response()), len(s.waveform()))\n")
    env = {"PATH": "/usr/bin:/bin", "HOME": str(tmp_path),
           "PYTHONPATH": os.pathsep.join(p for p in sys.path if p)}
    # A sanitizer's runtime, where the module is built with one, and nothing else.
    env.update({k: v for k, v in os.environ.items()
                if k == "LD_PRELOAD" or k.split("_")[0] in ("ASAN", "UBSAN", "LSAN")})
    run = subprocess.run([sys.executable, "-c", code], env=env, capture_output=True, text=True,
                         cwd=tmp_path)
    assert run.returncode == 0, run.stderr
    assert run.stdout.split() == ["8000", "1001", "181", "4000"]


def test_the_readmes_examples_run(tmp_path, monkeypatch):
    readme = ROOT / "README.md"
    examples = re.findall(r"```python\n(.*?)```", readme.read_text(), re.S)
    assert len(examples) >= 2
    monkeypatch.chdir(tmp_path)
    for n, code in enumerate(examples):
        script = tmp_path / f"example{n}.py"
        script.write_text(code)
        runpy.run_path(str(script), run_name="__main__")
