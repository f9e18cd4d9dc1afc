#!/usr/bin/env bash
# The playback benchmarks on a sound server and an X server of their own (PulseAudio with a null
# sink and Xvfb, as the tests have them): playback.sh <build dir> [seconds] [benchmark options].
#
# First the real kest binary beside bare aplay clients with the same buffer and period: what an
# idle window costs (wake-ups a second, by thread; the thread that reads the X connection wakes
# only for what the X server sends, so its count is the X traffic), then the CPU time of one
# playing window against one aplay and of four windows against four, both playing at the same
# time. Each turn lasts the given seconds (20 unless told), five turns each. Then the
# benchmarks of bench_playback: the settings change to its first recorded sample, and a minute
# of four windows with their underruns (--benchmark_filter=SettingsChange leaves the minute
# out). KEST_SOUND_ROUTE picks the way to a sound server as in the tests: unset, PulseAudio;
# "pipewire", ALSA's pipewire plugin to a PipeWire server; "pipewire-pulse", ALSA's pulse plugin
# to its pipewire-pulse (kest, aplay and the benchmarks alike). Last, what an idle window costs
# as a native client of a Wayland compositor (weston).
set -euo pipefail
build=$(realpath "${1:?build directory}")
shift
seconds=20
if [[ ${1:-} =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
cd "$(dirname "$0")/.."
source scripts/test-env.sh
source bench/support/processes.sh
trap 'stop_pipewire_server; stop_test_servers' EXIT
start_test_servers 1
route=${KEST_SOUND_ROUTE:-}
if [ -n "$route" ]; then
  start_pipewire_server "$build/pipewire-packages"
  export ALSA_CONFIG_PATH="$KEST_PIPEWIRE_RUNTIME/alsa-$route.conf"
  export PULSE_SERVER="unix:$KEST_PIPEWIRE_RUNTIME/pulse/native"
fi
echo "sound route: ${route:-pulseaudio}"
export DISPLAY=$KEST_E2E_DISPLAY
XDG_CONFIG_HOME=$(mktemp -d "$KEST_TEST_RUNTIME/config.XXXXXX")
export XDG_CONFIG_HOME
rounds=5


start_kest() {
  "$build/kest" >/dev/null 2>&1 &
  kest_pid=$!
  kest_window=$(xdotool search --sync --onlyvisible --pid "$kest_pid" --name '^Kest')
  xdotool windowfocus --sync "$kest_window"
  sleep 1
}

stop_kest() {
  kill "$kest_pid"
  wait "$kest_pid" 2>/dev/null || true
}

# kest with this many windows, each started playing from its menu bar ("実行(&R)", Alt+R).
start_kest_playing() {
  start_kest
  xdotool key alt+r
  local i
  for ((i = 1; i < $1; i++)); do
    xdotool key ctrl+n
    sleep 0.5
    xdotool key alt+r
  done
  sleep 2
}

start_aplays() {
  aplay_pids=()
  local i
  for ((i = 0; i < $1; i++)); do
    aplay -q -D default -t raw -f S16_LE -c 1 -r 44100 --buffer-time=90000 --period-time=30000 \
      /dev/zero 2>/dev/null &
    aplay_pids+=($!)
  done
  sleep 2
}

stop_aplays() {
  kill "${aplay_pids[@]}"
  wait "${aplay_pids[@]}" 2>/dev/null || true
}

# CPU time of each group of processes over the turn's seconds, in per cent of one core; the
# groups are separated by "--".
cpu_percent() {
  local groups=() group=() pid
  for pid in "$@" --; do
    if [ "$pid" = -- ]; then
      groups+=("${group[*]}")
      group=()
    else
      group+=("$pid")
    fi
  done
  local before=() after=() g
  for g in "${groups[@]}"; do before+=("$(cpu_ns $g)"); done
  sleep "$seconds"
  for g in "${groups[@]}"; do after+=("$(cpu_ns $g)"); done
  local i
  for i in "${!groups[@]}"; do
    awk -v d=$((after[i] - before[i])) -v s="$seconds" 'BEGIN { printf "%.2f ", d / (s * 1e7) }'
  done
}

# idle_window [wayland]
idle_window() {
  if [ "${1:-}" = wayland ]; then
    env -u DISPLAY WAYLAND_DISPLAY="$KEST_E2E_WAYLAND" QT_QPA_PLATFORM=wayland "$build/kest" \
      >/dev/null 2>&1 &
    kest_pid=$!
    sleep 3
  else
    start_kest
  fi
  sleep 2
  local before after
  before=$(switches_by_thread "$kest_pid")
  sleep "$seconds"
  after=$(switches_by_thread "$kest_pid")
  stop_kest
  echo "idle window${1:+ on $1}, wake-ups a second over ${seconds} s:"
  wakeups_by_thread "$before" "$after" "$seconds"
}

# kest with n windows and n aplays playing at the same time, so that both meet the same load
# on the machine, rounds times; the ratio of the sums.
playing() {
  local n=$1 kest=() aplay=() r both
  for ((r = 0; r < rounds; r++)); do
    start_kest_playing "$n"
    start_aplays "$n"
    read -ra both <<<"$(cpu_percent "$kest_pid" -- "${aplay_pids[@]}")"
    kest+=("${both[0]}")
    aplay+=("${both[1]}")
    stop_aplays
    stop_kest
  done
  echo "$n playing, CPU % of one core over ${seconds} s a turn, side by side:"
  echo "  kest  ${kest[*]}"
  echo "  aplay ${aplay[*]}"
  printf '%s\n' "${kest[@]}" "${aplay[@]}" | awk -v n=${#kest[@]} '
    NR <= n { k += $1 } NR > n { a += $1 } END { printf "  ratio %.2f\n", k / a }'
}

idle_window
playing 1
playing 4
"$build/bench/bench_playback" "$@"
idle_window wayland
