#!/usr/bin/env bash
# The Python module as a wheel, without a package index: built from the checkout with Debian's
# build tools (python3 -m build --no-isolation), installed into a fresh virtual environment, and
# the module's tests run there against the wheel's module. test-wheel.sh BUILD_DIR takes
# kest-render and the refill test from a full build tree for the tests that compare with them,
# and works in BUILD_DIR/wheel. Within the test command (KEST_RUN) its results go to the run's
# report, which counts their skips (scripts/test-report.py).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
work=$build/wheel
# setuptools' own folder too, so that nothing of an earlier build goes into the wheel.
rm -rf "$work" build-wheel
mkdir -p "$work"
/usr/bin/python3 -m build --no-isolation --wheel --outdir "$work/dist" . >"$work/build.log" ||
  { tail -n 40 "$work/build.log"; exit 1; }
# Debian's numpy, scipy, pytest, mypy and dask come from the system; kest only from the wheel.
/usr/bin/python3 -m venv --system-site-packages "$work/venv"
"$work/venv/bin/python" -m pip install --no-index --no-cache-dir --quiet "$work"/dist/kest-*.whl
cd "$work"
venv/bin/python -c '
import sys, kest
assert kest.__file__.startswith(sys.prefix + "/"), "kest is not the wheel: " + kest.__file__
'
PYTHONDONTWRITEBYTECODE=1 QT_QPA_PLATFORM=offscreen timeout 1200 \
  env -u DISPLAY -u WAYLAND_DISPLAY -u PULSE_SERVER \
  venv/bin/python -m pytest -p no:cacheprovider -q "$OLDPWD/tests/python" \
  --kest-render="$build/render/kest-render" --refill-test="$build/tests/test_settings_refills" \
  ${KEST_RUN:+--junitxml="$KEST_RUN/wheel.xml"}
