#!/usr/bin/env bash
# Pairs of kest instances started together, each with a file of its own, on the offscreen
# platform: how many pairs leave both files in the recent-file list of their shared profile.
# instances.sh <build dir> [pairs]. A pair whose profile lists one file only is waited for
# 3 seconds before it counts.
set -euo pipefail
build=${1:?build directory}
pairs=${2:-100}
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen HOME=$work XDG_CONFIG_HOME=$work/config
# No file larger than a profile, no core from a crash.
ulimit -f 65536 -c 0
touch "$work/a.kst" "$work/b.kst"

lists_both() {
  grep -qx "File[0-9]=$work/a.kst" "$XDG_CONFIG_HOME/Kest.ini" 2>/dev/null &&
    grep -qx "File[0-9]=$work/b.kst" "$XDG_CONFIG_HOME/Kest.ini"
}

both=0
for _ in $(seq "$pairs"); do
  rm -rf "$XDG_CONFIG_HOME"
  timeout 30 "$build/kest" "$work/a.kst" >/dev/null 2>&1 &
  pids=($!)
  timeout 30 "$build/kest" "$work/b.kst" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 300); do
    lists_both && break
    sleep 0.01
  done
  if lists_both; then both=$((both + 1)); fi
  kill "${pids[@]}" 2>/dev/null || true
  wait "${pids[@]}" 2>/dev/null || true
  pids=()
done
echo "$both of $pairs pairs listed both files"
