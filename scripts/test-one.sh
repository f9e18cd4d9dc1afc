#!/usr/bin/env bash
# Runs the tests whose ctest names match PATTERN (a regular expression) in a build tree, with
# what they need started first and stopped after, as the test command runs them:
#   test-one.sh PATTERN [build dir, build-ci by default]
# The servers of scripts/test-env.sh (two sets; the PipeWire server too when a PipeWire route's
# test matches), KEST_E2E_REQUIRED=1 so that a test without its server fails instead of skipping,
# and the sanitizers' options of the test command. Build the tree first, as its preset says
# (CMakePresets.json): cmake --preset ci && cmake --build --preset ci.
set -euo pipefail
pattern=${1:?test-one.sh PATTERN [build dir]}
build=$(realpath "${2:-build-ci}")
cd "$(dirname "$0")/.."
source scripts/test-env.sh
trap 'stop_pipewire_server; stop_test_servers' EXIT
start_test_servers 2
export KEST_E2E_REQUIRED=1
export_sanitizer_options
if (cd "$build" && ctest -N -R "$pattern" -L sound-pipewire) | grep -q '^Total Tests: [1-9]'; then
  start_pipewire_server "$build/pipewire-packages"
fi
cd "$build"
ctest --no-tests=error --output-on-failure -R "$pattern" -j2 \
  --resource-spec-file "$KEST_TEST_RESOURCES" --timeout 900
