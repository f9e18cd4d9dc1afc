# The extension kest._kest for the wheel: every source of the engine core (core/ and
# platform/base/, as core/CMakeLists.txt takes them) and of python/, compiled as the CMake build
# compiles them, with nothing fused (-ffp-contract=off) so that every figure stays exact. The
# version is res/Version.cpp's product version, as the CMake build takes it.
import os
import pathlib
import re

from pybind11.setup_helpers import ParallelCompile, Pybind11Extension
from setuptools import setup

VERSION_BLOCK = pathlib.Path("res/Version.cpp").read_text()
VERSION = ".".join(re.search(r'"ProductVersion", "(\d+), (\d+), (\d+), (\d+)"',
                             VERSION_BLOCK).groups())
FOLDERS = [("core", "**/"), ("platform/base", ""), ("python", "")]
SOURCES = sorted(str(p) for folder, depth in FOLDERS
                 for p in pathlib.Path(folder).glob(depth + "*.cpp"))
# setuptools rebuilds when one of these is newer than the extension.
HEADERS = sorted(str(p) for folder, depth in FOLDERS
                 for p in pathlib.Path(folder).glob(depth + "*.h"))
# setuptools' own folders, beside the CMake build trees (which /build*/ keeps out of git).
WORK = "build-wheel"
os.makedirs(WORK, exist_ok=True)

# KEST_BUILD_JOBS compilers at once; all cores when it is unset.
ParallelCompile("KEST_BUILD_JOBS", default=0).install()

setup(
    version=VERSION,
    ext_modules=[
        Pybind11Extension("kest._kest", SOURCES, include_dirs=["core", "."], cxx_std=20,
                          define_macros=[("KEST_VERSION", f'"{VERSION}"')],
                          extra_compile_args=["-ffp-contract=off"], depends=HEADERS),
    ],
    options={"build": {"build_base": WORK}, "egg_info": {"egg_base": WORK}},
)
