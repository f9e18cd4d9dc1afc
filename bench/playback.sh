#!/usr/bin/env bash
# The playback benchmarks on a sound server of their own (PulseAudio with a null sink, as the
# tests have it): playback.sh <build dir> [benchmark options], for example
# --benchmark_filter=SettingsChange to leave out the minute-long soak run.
set -euo pipefail
build=$(realpath "${1:?build directory}")
shift
cd "$(dirname "$0")/.."
source scripts/test-env.sh
start_test_servers
trap stop_test_servers EXIT
"$build/bench/bench_playback" "$@"
