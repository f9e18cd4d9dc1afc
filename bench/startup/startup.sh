#!/usr/bin/env bash
# Start-up time to the first shown window, kest against a minimal Qt main window, measured side
# by side on one X server: startup.sh <build dir> [runs]. Starts its own Xvfb.
set -euo pipefail
build=${1:?build directory}
runs=${2:-10}
n=120
while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=":$n"
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
export XDG_CONFIG_HOME
XDG_CONFIG_HOME=$(mktemp -d)

# Milliseconds from exec to a visible window with the given title.
measure() {
  local title=$1
  shift
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  local pid=$!
  until xdotool search --onlyvisible --pid "$pid" --name "$title" >/dev/null 2>&1; do sleep 0.002; done
  end=$(date +%s%N)
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

kest=() reference=()
for _ in $(seq "$runs"); do
  # Alternating runs share the machine's noise.
  kest+=("$(measure '^Kest - Kest1$' "$build/kest")")
  reference+=("$(measure '^Kest reference$' "$build/bench/minimal_main_window")")
done
k=$(printf '%s\n' "${kest[@]}" | median)
r=$(printf '%s\n' "${reference[@]}" | median)
echo "kest:      median ${k} ms  (${kest[*]})"
echo "reference: median ${r} ms  (${reference[*]})"
awk -v k="$k" -v r="$r" 'BEGIN { printf "ratio:     %.2f\n", k / r }'
