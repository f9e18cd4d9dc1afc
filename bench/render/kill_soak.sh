#!/usr/bin/env bash
# kest-render ended by SIGTERM, SIGINT, SIGHUP and SIGKILL at seeded random moments, many times
# over: kill_soak.sh <build dir> [runs] [seed] [pause ms]. It runs the test that does a few of
# them (test_render_cli's ARunEndedAtARandomMoment...) with runs for each signal and each of
# its two sets of outputs (five files; four files and a device), the fault shim pausing the
# given milliseconds after each rename (0: none), so that a moment falls between two renames
# more often. Every run must leave each file old or new, after SIGKILL with every old content
# kept until the run is done, and the next run must remove what a killed one left. It prints
# how the runs ended for each signal and set, and fails on the first that breaks the rules.
set -euo pipefail
build=$(realpath "${1:?build directory}")
runs=${2:-300}
seed=${3:-27}
pause=${4:-10}
KEST_KILL_RUNS=$runs KEST_KILL_SEED=$seed KEST_KILL_PAUSE_MS=$pause \
  "$build/tests/test_render_cli" --gtest_filter='RenderFileTest.ARunEndedAtARandomMoment*'
