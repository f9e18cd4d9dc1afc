#!/usr/bin/env bash
# What a playing window costs while its sound server is gone, side by side with another kest
# (one built from an older commit, say): server-gone.sh <build dir> [other kest] [seconds].
#
# On an X server and a sound server of its own, each kest plays in one window (実行, Alt+R);
# then the server is killed and stays away: after a few seconds for the reopen waits to grow,
# the CPU time of each over the given seconds (20 unless told) in per cent of one core, and its
# wake-ups a second by thread; then the server is started again, and whether each plays on it.
# Three rounds. KEST_SOUND_ROUTE picks the way to the server as in the tests: unset,
# PulseAudio through ALSA's pulse plugin with the system's configuration (whose hook makes the
# plugin "default" only when a server answers); "pipewire" or "pipewire-pulse", the test
# PipeWire server through ALSA's pipewire plugin or pulse plugin.
set -euo pipefail
build=$(realpath "${1:?build directory}")
other=${2:+$(realpath "$2")}
seconds=${3:-20}
cd "$(dirname "$0")/.."
source scripts/test-env.sh
source bench/support/processes.sh
rounds=3
route=${KEST_SOUND_ROUTE:-}

pulse_pid=
cleanup() {
  for pid in ${kest_pids[@]+"${kest_pids[@]}"}; do kill "$pid" 2>/dev/null || true; done
  if [ -n "$pulse_pid" ]; then
    kill -9 "$pulse_pid" 2>/dev/null || true
    wait "$pulse_pid" 2>/dev/null || true
  fi
  stop_pipewire_server
  stop_test_servers
}
trap cleanup EXIT
start_test_servers 1
export DISPLAY=$KEST_E2E_DISPLAY
runtime=$KEST_TEST_RUNTIME/gone
mkdir -m 700 "$runtime"
XDG_CONFIG_HOME=$runtime/config
export XDG_CONFIG_HOME

if [ -n "$route" ]; then
  start_pipewire_server "$build/pipewire-packages"
  export ALSA_CONFIG_PATH="$KEST_PIPEWIRE_RUNTIME/alsa-$route.conf"
  server="unix:$KEST_PIPEWIRE_RUNTIME/pulse/native"
  start_server() {
    bash scripts/pipewire-server.sh start "$KEST_PIPEWIRE_RUNTIME" "$KEST_PIPEWIRE_PACKAGES"
  }
  kill_server() { bash scripts/pipewire-server.sh kill "$KEST_PIPEWIRE_RUNTIME"; }
else
  server="unix:$runtime/native"
  export PULSE_SERVER=$server
  start_server() {
    rm -f "$runtime/native"
    XDG_RUNTIME_DIR=$runtime PULSE_RUNTIME_PATH=$runtime pulseaudio -n --daemonize=no \
      --exit-idle-time=-1 --system=false --disable-shm=true \
      --load="module-null-sink sink_name=gone rate=44100 channels=1" \
      --load="module-native-protocol-unix socket=$runtime/native" >/dev/null 2>&1 &
    pulse_pid=$!
    remember_server "$pulse_pid"
    for _ in $(seq 100); do pactl --server="$server" info >/dev/null 2>&1 && return; sleep 0.1; done
    echo "server-gone.sh: the sound server did not come up" >&2
    return 1
  }
  kill_server() {
    kill -9 "$pulse_pid"
    wait "$pulse_pid" 2>/dev/null || true
    pulse_pid=
  }
fi
echo "sound route: ${route:-pulseaudio}"

# Whether a process has a stream on the server: a sink input of one of its clients.
plays() {
  local clients inputs
  clients=$(pactl --server="$server" --format=json list clients 2>/dev/null) || return 1
  inputs=$(pactl --server="$server" --format=json list sink-inputs 2>/dev/null) || return 1
  /usr/bin/python3 -c '
import json, sys
ours = {str(c["index"]) for c in json.loads(sys.argv[2])
        if c["properties"].get("application.process.id") == sys.argv[1]}
sys.exit(0 if any(str(i["client"]) in ours for i in json.loads(sys.argv[3])) else 1)' \
    "$1" "$clients" "$inputs"
}

# Starts each kest with a window playing.
kests=("$build/kest")
[ -n "$other" ] && kests+=("$other")
kest_pids=()
# start_pipewire_server has started the PipeWire server already.
[ -n "$route" ] || start_server
for kest in "${kests[@]}"; do
  "$kest" >/dev/null 2>&1 &
  kest_pids+=($!)
  window=$(xdotool search --sync --all --onlyvisible --pid "${kest_pids[-1]}" --name '^Kest')
  xdotool windowfocus --sync "$window"
  sleep 1
  xdotool key alt+r
done
sleep 2
for i in "${!kest_pids[@]}"; do
  plays "${kest_pids[i]}" || echo "server-gone.sh: ${kests[i]} does not play" >&2
done

declare -A cpu
for ((r = 0; r < rounds; r++)); do
  kill_server
  sleep 5
  before=() switches=()
  for pid in "${kest_pids[@]}"; do
    before+=("$(cpu_ns "$pid")")
    switches+=("$(switches_by_thread "$pid")")
  done
  sleep "$seconds"
  for i in "${!kest_pids[@]}"; do
    ns=$(($(cpu_ns "${kest_pids[i]}") - before[i]))
    cpu[$i]+="$(awk -v d="$ns" -v s="$seconds" 'BEGIN { printf "%.3f", d / (s * 1e7) }') "
    echo "round $r, ${kests[i]} while the server is gone, wake-ups a second:"
    wakeups_by_thread "${switches[i]}" "$(switches_by_thread "${kest_pids[i]}")" "$seconds"
  done
  start_server
  sleep 4
  for i in "${!kest_pids[@]}"; do
    if plays "${kest_pids[i]}"; then state=plays; else state="does not play"; fi
    echo "round $r, ${kests[i]} after the server is back: $state"
  done
done
echo "CPU % of one core while the server is gone, ${seconds} s a round, side by side:"
for i in "${!kests[@]}"; do echo "  ${kests[i]}: ${cpu[$i]}"; done
if [ -n "$other" ]; then
  printf '%s\n' "${cpu[0]}" "${cpu[1]}" | awk '
    NR == 1 { for (i = 1; i <= NF; i++) a += $i } NR == 2 { for (i = 1; i <= NF; i++) b += $i }
    END { printf "  ratio %.2f\n", a / b }'
fi
