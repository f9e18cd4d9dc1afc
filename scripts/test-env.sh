# shellcheck shell=bash
# Test servers for the end-to-end and sound tests, sourced by test.sh, test-one.sh and the
# benchmarks: X servers on displays they pick, PulseAudio daemons with a null sink whose monitor
# the sound tests record, Wayland sessions, accessibility buses for a screen reader's tests, a
# PipeWire server. Each gets its own runtime
# directory, so nothing of the user's session is touched. Whoever starts them sets a trap that
# calls stop_pipewire_server and stop_test_servers before the first start.

# start_xvfb DIR WHAT [PIDVAR]: an Xvfb whose display number, once it accepts clients, goes into
# XVFB_DISPLAY_NUMBER, and its process id into the variable PIDVAR; its log is DIR/xvfb.log.
# The server takes a free display itself and writes its number: two runs at once never pick the
# same one.
# -noreset: otherwise the server resets each time its last client leaves, and the next test to
# connect during the reset is refused.
start_xvfb() {
  local dir=$1 what=$2 pid
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
  pid=$!
  remember_server "$pid"
  [ -z "${3:-}" ] || printf -v "$3" %s "$pid"
  for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  XVFB_DISPLAY_NUMBER=$(tr -dc 0-9 <"$dir/display")
  if [ -z "$XVFB_DISPLAY_NUMBER" ]; then
    echo "test-env.sh: $what (Xvfb) did not come up:" >&2
    cat "$dir/xvfb.log" >&2
    return 1
  fi
}

# start_test_servers [COUNT]: COUNT sets of test servers (Xvfb, PulseAudio, the Wayland session),
# each in a folder of its own under KEST_TEST_RUNTIME, side by side; the first one's variables
# exported here. ctest gives each test that needs servers one set to itself (tests/CMakeLists.txt
# says how a test asks): KEST_TEST_RESOURCES is the file of resources for ctest that names the sets,
# and KEST_TEST_RUNTIME/set-ID.env holds the variables of set ID, a NAME=VALUE a line, which the
# tests' mains (tests/support/TestServers.cpp) and tests/packaging/test_package.sh take on. Each
# server's process id goes into KEST_TEST_RUNTIME/pids as soon as it runs: stop_test_servers ends
# every one that started, wherever a start failed.
start_test_servers() {
  local count=${1:-1} i
  KEST_TEST_RUNTIME=$(mktemp -d /tmp/kest-test.XXXXXX)
  chmod 700 "$KEST_TEST_RUNTIME"
  export KEST_TEST_RUNTIME
  for ((i = 0; i < count; i++)); do start_server_set "$i" || return 1; done
  local ids=()
  for ((i = 0; i < count; i++)); do ids+=("{\"id\": \"$i\", \"slots\": 1}"); done
  export KEST_TEST_RESOURCES=$KEST_TEST_RUNTIME/resources.json
  local IFS=,
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"servers": [%s]}]}\n' "${ids[*]}" \
    >"$KEST_TEST_RESOURCES"
  local name value
  while IFS='=' read -r name value; do export "$name=$value"; done <"$KEST_TEST_RUNTIME/set-0.env"
}

# A process of the test servers, remembered for stop_test_servers.
remember_server() { echo "$1" >>"$KEST_TEST_RUNTIME/pids"; }

# start_server_set ID: an X server, a sound server, a Wayland session and an accessibility bus in
# KEST_TEST_RUNTIME/ID.
start_server_set() {
  local dir=$KEST_TEST_RUNTIME/$1
  mkdir -m 700 "$dir"
  start_xvfb "$dir" "the test X server" || return 1
  local display=":$XVFB_DISPLAY_NUMBER"
  start_sound_server "$dir" || return 1
  start_wayland_server "$dir" || return 1
  start_accessibility_bus "$dir" || return 1
  cat >"$KEST_TEST_RUNTIME/set-$1.env" <<EOV
KEST_E2E_DISPLAY=$display
XDG_RUNTIME_DIR=$dir
PULSE_RUNTIME_PATH=$dir/pulse
KEST_E2E_SINK=kest_test_sink
KEST_E2E_WAYLAND_XDISPLAY=:$XVFB_DISPLAY_NUMBER
KEST_E2E_WAYLAND=$dir/wayland/wayland-kest
KEST_E2E_A11Y_BUS=$KEST_E2E_A11Y_BUS
EOV
}

# The test sound server of a set (in DIR), kept running: one that ends during the run is started
# again at once with the same sink and socket, so that a fault of the server fails the test that
# met it and not every later one, and each end is reported when the servers stop. Without shared
# memory: PulseAudio 16 aborts now and then when a client's shared blocks go away under it
# (memblock.c: "Assertion 'pa_atomic_load(&b->pool->stat.imported_size) >= (int) b->length'
# failed", after "Cannot send block reference with non-registered memfd ID"), which a run with
# many short-lived clients meets; over the socket the samples are the same.
start_sound_server() {
  local dir=$1 log=$1/pulse.log
  (
    export XDG_RUNTIME_DIR=$dir PULSE_RUNTIME_PATH=$dir/pulse
    for _ in $(seq 20); do
      pulseaudio --daemonize=no --exit-idle-time=-1 -n --system=false --disable-shm=true \
        --load="module-null-sink sink_name=kest_test_sink rate=44100 channels=1" \
        --load=module-native-protocol-unix >>"$log" 2>&1
      local status=$?
      [ -e "$dir/stopping" ] && break
      echo "$(date +%T) the test sound server ended with status $status; started again" \
        >>"$dir/sound-server-ends"
      sleep 0.1
    done
  ) >>"$log" 2>&1 &
  remember_server "$!"
  echo "$!" >"$dir/keeper"
  local ready=0
  for _ in $(seq 50); do
    if XDG_RUNTIME_DIR=$dir PULSE_RUNTIME_PATH=$dir/pulse pactl info >/dev/null 2>&1; then
      ready=1
      break
    fi
    sleep 0.1
  done
  if [ $ready = 0 ]; then
    echo "test-env.sh: the test sound server (PulseAudio) did not come up:" >&2
    cat "$log" >&2
    return 1
  fi
  XDG_RUNTIME_DIR=$dir PULSE_RUNTIME_PATH=$dir/pulse pactl set-default-sink kest_test_sink \
    >/dev/null 2>&1 || true
}

stop_test_servers() {
  [ -n "${KEST_TEST_RUNTIME:-}" ] && [ -d "$KEST_TEST_RUNTIME" ] || return 0
  local dir keeper pid
  for dir in "$KEST_TEST_RUNTIME"/*/; do
    [ -f "$dir/keeper" ] || continue
    touch "$dir/stopping"
    XDG_RUNTIME_DIR=$dir PULSE_RUNTIME_PATH=$dir/pulse pulseaudio --kill >/dev/null 2>&1 || true
    keeper=$(cat "$dir/keeper")
    for _ in $(seq 50); do kill -0 "$keeper" 2>/dev/null || break; sleep 0.1; done
    if [ -s "$dir/sound-server-ends" ]; then
      echo "test-env.sh: the test sound server of $dir ended during the run:" >&2
      cat "$dir/sound-server-ends" >&2
      grep -E '^E: ' "$dir/pulse.log" | grep -v -e memfd -e 'Falling back' -e /issues/824 |
        tail -20 >&2 || true
    fi
  done
  if [ -f "$KEST_TEST_RUNTIME/pids" ]; then
    # Only a process that is still this shell's child: an id that ended may be another's by now.
    local ours=()
    while read -r pid; do
      [ "$(ps -o ppid= -p "$pid" 2>/dev/null | tr -d ' ')" = "$$" ] && ours+=("$pid")
    done <"$KEST_TEST_RUNTIME/pids"
    for pid in "${ours[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${ours[@]}"; do
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -9 "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    done
  fi
  rm -rf "$KEST_TEST_RUNTIME"
}

# The test PipeWire server (scripts/pipewire-server.sh) and ALSA's two ways to it, each an ALSA
# configuration that KEST_SOUND_ROUTE picks in the tests: "pipewire", ALSA's pipewire plugin
# as pipewire-alsa sets it up; "pipewire-pulse", ALSA's pulse plugin to pipewire-pulse. Debian's
# pipewire-alsa and pipewire-pulse conflict with the PulseAudio that the other tests use, so
# their files are unpacked into the cache directory instead of installed:
# start_pipewire_server CACHE.
KEST_PIPEWIRE_SERVER=$(realpath "$(dirname "${BASH_SOURCE[0]}")/pipewire-server.sh")

start_pipewire_server() {
  local cache=$1
  KEST_PIPEWIRE_PACKAGES=$(realpath -m "$cache/root")
  if [ ! -e "$KEST_PIPEWIRE_PACKAGES/usr/share/pipewire/pipewire-pulse.conf" ]; then
    mkdir -p "$cache/debs"
    # A machine whose packages are all there may have no package lists yet.
    if ! (cd "$cache/debs" && apt-get download -q pipewire-alsa pipewire-pulse >/dev/null); then
      local as_root=()
      [ "$(id -u)" -eq 0 ] || as_root=(sudo)
      "${as_root[@]}" apt-get update -qq
      (cd "$cache/debs" && apt-get download -q pipewire-alsa pipewire-pulse >/dev/null)
    fi
    local deb
    for deb in "$cache"/debs/*.deb; do dpkg -x "$deb" "$KEST_PIPEWIRE_PACKAGES"; done
  fi
  export KEST_PIPEWIRE_PACKAGES
  export KEST_PIPEWIRE_RUNTIME="$KEST_TEST_RUNTIME/pipewire"
  mkdir -p "$KEST_PIPEWIRE_RUNTIME"
  local plugins
  plugins=$(dirname "$(find "$KEST_PIPEWIRE_PACKAGES" -name libasound_module_pcm_pipewire.so)")
  # Only the route: the system's configuration would turn "default" to the PulseAudio server of
  # the other tests whenever this one is down.
  cat >"$KEST_PIPEWIRE_RUNTIME/alsa-pipewire.conf" <<EOC
pcm_type.pipewire.lib "$plugins/libasound_module_pcm_pipewire.so"
ctl_type.pipewire.lib "$plugins/libasound_module_ctl_pipewire.so"
pcm.!default {
  type pipewire
  server "$KEST_PIPEWIRE_RUNTIME/players-pipewire"
  playback_node "-1"
  capture_node "-1"
}
ctl.!default { type pipewire server "$KEST_PIPEWIRE_RUNTIME/players-pipewire" }
EOC
  cat >"$KEST_PIPEWIRE_RUNTIME/alsa-pipewire-pulse.conf" <<EOC
pcm.!default { type pulse server "unix:$KEST_PIPEWIRE_RUNTIME/players-pulse" }
ctl.!default { type pulse server "unix:$KEST_PIPEWIRE_RUNTIME/players-pulse" }
EOC
  bash "$KEST_PIPEWIRE_SERVER" start "$KEST_PIPEWIRE_RUNTIME" "$KEST_PIPEWIRE_PACKAGES"
}

stop_pipewire_server() {
  [ -n "${KEST_PIPEWIRE_RUNTIME:-}" ] || return 0
  bash "$KEST_PIPEWIRE_SERVER" kill "$KEST_PIPEWIRE_RUNTIME"
}

# start_wayland_server [DIR]: a Wayland session for the end-to-end tests, in DIR/wayland
# (KEST_TEST_RUNTIME/wayland by default): weston on an X server of its own (its X11 back end
# gives it a seat that xdotool drives there, and a screen that import shoots), the program a
# native Wayland client of it. KEST_E2E_WAYLAND_XDISPLAY is that X server, KEST_E2E_WAYLAND the
# compositor's socket; stop_wayland_server ends the last one started.
start_wayland_server() {
  local rt="${1:-$KEST_TEST_RUNTIME}/wayland"
  mkdir -p "$rt"
  chmod 700 "$rt"
  start_xvfb "$rt" "the Wayland session's X server" KEST_WAYLAND_XVFB_PID || return 1
  local n=$XVFB_DISPLAY_NUMBER
  # No panel and a plain background: nothing on the screen changes but the program. No key
  # repeat: on Wayland the client repeats a key itself until its release arrives, and a client
  # that the processor keeps waiting 400 ms between xdotool's press and release would see a key
  # twice (a menu opened and closed again).
  cat >"$rt/weston.ini" <<'EOC'
[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff404040
[keyboard]
repeat-rate=0
EOC
  DISPLAY=":$n" XDG_RUNTIME_DIR="$rt" weston --backend=x11-backend.so --use-pixman \
    --config="$rt/weston.ini" --socket=wayland-kest --width=1280 --height=1024 \
    >"$rt/weston.log" 2>&1 &
  KEST_WESTON_PID=$!
  remember_server "$KEST_WESTON_PID"
  for _ in $(seq 100); do [ -S "$rt/wayland-kest" ] && break; sleep 0.1; done
  if [ ! -S "$rt/wayland-kest" ]; then
    echo "test-env.sh: the Wayland compositor (weston) did not come up:" >&2
    cat "$rt/weston.log" >&2
    return 1
  fi
  export KEST_E2E_WAYLAND_XDISPLAY=":$n"
  export KEST_E2E_WAYLAND="$rt/wayland-kest"
}

stop_wayland_server() {
  if [ -n "${KEST_WESTON_PID:-}" ]; then kill "$KEST_WESTON_PID" 2>/dev/null || true; fi
  if [ -n "${KEST_WAYLAND_XVFB_PID:-}" ]; then kill "$KEST_WAYLAND_XVFB_PID" 2>/dev/null || true; fi
}

# start_accessibility_bus DIR: the accessibility bus of the tests that drive the program as a
# screen reader does, in DIR/a11y: a session bus of its own (dbus-daemon) on which at-spi2-core's
# launcher starts the accessibility bus, and on that the registry. KEST_E2E_A11Y_BUS is the
# session bus, which a test gives the program and its screen reader. The launcher runs without a
# display, so that it marks no X server's root window as its own, and with a home and runtime
# directory of its own; ended, it ends the bus it started, and the registry goes with the session
# bus.
start_accessibility_bus() {
  local rt="$1/a11y"
  mkdir -p "$rt/home"
  chmod 700 "$rt"
  dbus-daemon --session --nofork --nopidfile --address="unix:path=$rt/session" \
    --print-address=3 3>"$rt/address" >"$rt/dbus.log" 2>&1 &
  remember_server "$!"
  for _ in $(seq 100); do [ -s "$rt/address" ] && break; sleep 0.1; done
  local bus
  bus=$(head -1 "$rt/address")
  if [ -z "$bus" ]; then
    echo "test-env.sh: the accessibility tests' session bus (dbus-daemon) did not come up:" >&2
    cat "$rt/dbus.log" >&2
    return 1
  fi
  env -u DISPLAY -u WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS="$bus" XDG_RUNTIME_DIR="$rt" \
    HOME="$rt/home" GSETTINGS_BACKEND=memory \
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$rt/launcher.log" 2>&1 &
  remember_server "$!"
  for _ in $(seq 100); do
    DBUS_SESSION_BUS_ADDRESS="$bus" timeout 5 dbus-send --session --print-reply \
      --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
    sleep 0.1
  done
  if ! DBUS_SESSION_BUS_ADDRESS="$bus" timeout 5 dbus-send --session --print-reply \
    --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; then
    echo "test-env.sh: the accessibility bus (at-spi-bus-launcher) did not come up:" >&2
    cat "$rt/launcher.log" >&2
    return 1
  fi
  export KEST_E2E_A11Y_BUS="$bus"
}

# The sanitizers' options for the tests: a leak of ours fails its test, and tests/lsan.supp and
# tests/tsan.supp name what is not ours.
export_sanitizer_options() {
  local tests
  tests=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../tests")
  export ASAN_OPTIONS=detect_leaks=1
  export LSAN_OPTIONS="suppressions=$tests/lsan.supp:print_suppressions=0"
  export TSAN_OPTIONS="suppressions=$tests/tsan.supp"
}
