#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds Kest with warnings as errors and runs every test:
# the engine core alone first, without Qt and ALSA; then everything as built, one process per
# test and each program whole (shuffled, three times over); the sound tests also through ALSA's
# two ways to PipeWire; once with AddressSanitizer, its leak checker and UndefinedBehaviorSanitizer;
# the playback tests also with ThreadSanitizer. The sanitizer trees build at idle priority while
# the first build's tests run. Tests that need servers get a set of their own (an X server, a
# PulseAudio server with a null sink, a Wayland session, an accessibility bus) from a pool that
# runs side by side (scripts/test-env.sh, tests/CMakeLists.txt). At the end, however the run ended: every server
# stopped, each stage's wall and CPU seconds, and what the known skips and retries
# (tests/known-issues.cmake) cost; a skip that the list does not name fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/test-env.sh
source scripts/test-stages.sh
export KEST_RUN=$PWD/test-run
rm -rf "$KEST_RUN"
mkdir -p "$KEST_RUN"
run_start=$EPOCHREALTIME
sanitizer_builds=
lanes=()

finish() {
  local status=$?
  # Every step of the clean-up, whichever fails.
  set +e
  # The background builds and lanes, each a process group of its own, if they still run.
  local job
  for job in $sanitizer_builds "${lanes[@]}"; do
    if kill -0 "$job" 2>/dev/null; then kill -- "-$job" 2>/dev/null; fi
  done
  stop_pipewire_server
  stop_test_servers
  printf 'run\t%s\t\t%s\n' "$(seconds_since "$run_start")" "$status" >>"$KEST_RUN/stages.tsv"
  python3 scripts/test-report.py "$KEST_RUN" build-ci/known-issues.tsv build-core/known-issues.tsv ||
    status=1
  exit "$status"
}
trap finish EXIT

run_stage setup bash scripts/setup.sh
run_stage checks bash -c 'bash scripts/check-format.sh &&
  shellcheck scripts/*.sh .ci/run tests/packaging/*.sh'

# Each tree as its preset in CMakePresets.json says: build_preset PRESET [command prefix...].
build_preset() {
  local preset=$1
  shift
  "$@" cmake --preset "$preset" >/dev/null && "$@" cmake --build --preset "$preset" -j"$(nproc)"
}

# The engine core on its own: configured without looking for Qt or ALSA, built, its tests run,
# with the Python module on it and the module's tests that need no window.
run_stage build-core build_preset core
run_ctest ctest-core build-core -j"$(nproc)" --timeout 600

# Sets of test servers side by side: half as many as cores, at least two, at most eight.
sets=$(($(nproc) / 2))
sets=$((sets < 2 ? 2 : sets > 8 ? 8 : sets))
servers_start=$EPOCHREALTIME
start_test_servers "$sets"
printf 'servers\t%s\t\t0\n' "$(seconds_since "$servers_start")" >>"$KEST_RUN/stages.tsv"
export KEST_E2E_REQUIRED=1
run_stage build-ci build_preset ci

# The sanitizer trees, at idle priority: they take the cores that the tests leave. The smaller
# first, whose tests can then run while the other still builds.
build_sanitizers() {
  run_stage build-tsan build_preset tsan chrt --idle 0 nice -n 19
  touch "$KEST_RUN/tsan-built"
  run_stage build-asan build_preset asan chrt --idle 0 nice -n 19
  touch "$KEST_RUN/asan-built"
}
set -m
build_sanitizers >"$KEST_RUN/sanitizer-builds.log" 2>&1 &
sanitizer_builds=$!
set +m
# wait_for_build NAME: until the background builds have made the tree, or failed.
wait_for_build() {
  while [ ! -e "$KEST_RUN/$1-built" ]; do
    if ! kill -0 "$sanitizer_builds" 2>/dev/null; then
      cat "$KEST_RUN/sanitizer-builds.log"
      echo "test.sh: the $1 tree did not build" >&2
      return 1
    fi
    sleep 1
  done
}

# The tests of the labels that known-issues.cmake retries: apart from the groups, in a lane beside
# them.
retried=$(awk -F'\t' '$1 == "retry" { printf "|%s", $2 }' build-ci/known-issues.tsv)
# The page's tests (label web) apart and after the groups: its sound keeps time with the
# clock, as the server sets' tests do, but on no server.
apart='|^web$'

# in_lane COMMAND...: COMMAND beside what follows, a process group of its own that finish ends
# should the run stop; wait_lanes waits for every lane and fails if one failed.
in_lane() {
  set -m
  "$@" &
  lanes+=("$!")
  set +m
}
wait_lanes() {
  local lane status=0
  for lane in "${lanes[@]}"; do wait "$lane" || status=1; done
  lanes=()
  return $status
}

# start_groups NAME BUILD [ctest options...]: a tree's tests in two lanes side by side. Those that
# play or show through real servers keep time with them: at the normal priority, as many at once
# as there are sets of servers, and no more, since a sound test starved of the processor hears
# gaps. The others only compute: as many as cores, a little lower, so that they take what the
# first leave (the last lane started).
start_groups() {
  in_lane run_ctest "$1-servers" "$2" -L '^servers-' -j"$sets" \
    --resource-spec-file "$KEST_TEST_RESOURCES" "${@:3}"
  in_lane run_computing "$@"
}
run_computing() {
  renice -n $(($(ps -o ni= -p "$BASHPID") + 5)) -p "$BASHPID" >/dev/null
  run_ctest "$1" "$2" -LE "^servers-$retried$apart" -j"$(nproc)" "${@:3}"
}

# run_retried PID: the retried labels (the PipeWire routes, which share the one PipeWire server
# and so run one at a time) in a lane of their own beside the tests on servers, once process PID
# has ended: the computing tests, which load every core (beside them, the first recording of that
# server broke off in 2 of 2 runs). They wait on the server's clock, not on cores.
run_retried() {
  while kill -0 "$1" 2>/dev/null; do sleep 1; done
  while IFS=$'\t' read -r kind label times _; do
    [ "$kind" = retry ] || continue
    run_ctest "ctest-retried-$label" build-ci -L "$label" --repeat until-pass:"$times" --timeout 600
  done <build-ci/known-issues.tsv
}
start_pipewire_server build-ci/pipewire-packages
start_groups ctest-ci build-ci --timeout 600
in_lane run_retried "${lanes[-1]}"
wait_lanes
# The page: glibc's functions against libm, the module against kest-render, the page in headless
# Chromium.
run_ctest ctest-web build-ci -L '^web$' --timeout 900
# The Python module as a wheel built without a package index, tested from a fresh venv.
run_stage wheel bash scripts/test-wheel.sh build-ci

export_sanitizer_options
# The wave device's threads against the window's: the playback tests, which play into in-memory
# sinks (hanging ones too) and into ALSA's null device, and the windows that play through sound
# servers of their own that are killed, restarted and stopped, built with ThreadSanitizer; in a
# lane beside the AddressSanitizer tree's build and tests.
run_tsan() {
  wait_for_build tsan
  run_ctest ctest-tsan build-tsan -j"$sets" -L 'playback|waveout|alsa|stalled_device|sound_faults' \
    --timeout 600
}
in_lane run_tsan
wait_for_build asan
start_groups ctest-asan build-asan -E '^whole/' --timeout 900
wait_lanes
