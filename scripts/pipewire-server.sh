#!/usr/bin/env bash
# A PipeWire sound server for the tests, as a PipeWire desktop runs it (pipewire, wireplumber,
# pipewire-pulse, on a session bus of its own), in a runtime directory of its own with a null
# sink "kest_test_sink" and the graph forced to 44100 Hz:
#   pipewire-server.sh start RUNTIME PACKAGES [closed]  starts it; PACKAGES holds pipewire-pulse's
#     files (scripts/test-env.sh unpacks them). Players reach it through RUNTIME/players-pipewire
#     (the native socket) and RUNTIME/players-pulse (the pulse socket); "closed" leaves those
#     out until "accept", so that a recorder can listen first.
#   pipewire-server.sh accept RUNTIME                    lets players in.
#   pipewire-server.sh kill RUNTIME                      kills it as a crash would.
#   pipewire-server.sh pause|continue RUNTIME            stops it (SIGSTOP) as a frozen desktop
#     or a debugger does, and lets it go on.
set -euo pipefail
command=$1
runtime=$2

# The environment of the server and its tools: its own directories and bus, nobody else's server.
server_env=(env -u PULSE_SERVER -u PULSE_RUNTIME_PATH -u PIPEWIRE_RUNTIME_DIR -u PIPEWIRE_REMOTE
  XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_HOME="$runtime/config" XDG_STATE_HOME="$runtime/state"
  DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/bus")

# Runs a server process in the background, its id (env's, which becomes the server) in the list.
spawn() {
  local log=$1
  shift
  "${server_env[@]}" "$@" >"$runtime/$log" 2>&1 &
  echo $! >>"$runtime/pids"
}

start() {
  local packages=$1 open=${2:-open}
  mkdir -p "$runtime/config/pipewire/pipewire.conf.d" "$runtime/state"
  chmod 700 "$runtime"
  cat >"$runtime/config/pipewire/pipewire.conf.d/kest-null-sink.conf" <<'EOF'
context.objects = [
  { factory = adapter
    args = {
      factory.name = support.null-audio-sink
      node.name = kest_test_sink
      media.class = Audio/Sink
      audio.position = [ MONO ]
      audio.rate = 44100
      object.linger = true
    }
  }
]
EOF
  rm -f "$runtime/bus" "$runtime/pipewire-0" "$runtime/pipewire-0.lock" "$runtime/pulse/native"
  # wireplumber quits without a session bus.
  dbus-daemon --session --address="unix:path=$runtime/bus" --nofork --nopidfile \
    >"$runtime/dbus.log" 2>&1 &
  echo $! >"$runtime/pids"
  for _ in $(seq 50); do [ -S "$runtime/bus" ] && break; sleep 0.1; done
  spawn pipewire.log pipewire
  for _ in $(seq 50); do [ -S "$runtime/pipewire-0" ] && break; sleep 0.1; done
  spawn wireplumber.log wireplumber
  spawn pipewire-pulse.log pipewire -c "$packages/usr/share/pipewire/pipewire-pulse.conf"
  local ready=0
  for _ in $(seq 100); do
    if "${server_env[@]}" pactl --server="unix:$runtime/pulse/native" info 2>/dev/null |
      grep -q '^Default Sink: kest_test_sink$'; then
      ready=1
      break
    fi
    sleep 0.1
  done
  [ $ready = 1 ] || {
    echo "PipeWire did not start; logs in $runtime" >&2
    return 1
  }
  "${server_env[@]}" pw-metadata -n settings 0 clock.force-rate 44100 >/dev/null
  [ "$open" = closed ] || accept
}

accept() {
  ln -sfn pipewire-0 "$runtime/players-pipewire"
  ln -sfn pulse/native "$runtime/players-pulse"
}

kill_server() {
  rm -f "$runtime/players-pipewire" "$runtime/players-pulse"
  [ -f "$runtime/pids" ] || return 0
  local pid
  while read -r pid; do kill -9 "$pid" 2>/dev/null || true; done <"$runtime/pids"
  while read -r pid; do
    for _ in $(seq 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
  done <"$runtime/pids"
  rm -f "$runtime/pids"
}

# Sends a signal to the server's processes (the bus is not the server).
signal_server() {
  [ -f "$runtime/pids" ] || return 0
  local pid
  tail -n +2 "$runtime/pids" | while read -r pid; do kill "-$1" "$pid" 2>/dev/null || true; done
}

case $command in
  start) start "${@:3}" ;;
  accept) accept ;;
  kill) kill_server ;;
  pause) signal_server STOP ;;
  continue) signal_server CONT ;;
  *)
    echo "pipewire-server.sh: unknown command $command" >&2
    exit 2
    ;;
esac
