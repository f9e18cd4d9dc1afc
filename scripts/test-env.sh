# shellcheck shell=bash
# Test servers for the end-to-end tests, sourced by test.sh: an X server on a display it picks and
# a PulseAudio daemon with a null sink whose monitor the sound tests record. Each gets its own
# runtime directory, so nothing of the user's session is touched.

start_test_servers() {
  KEST_TEST_RUNTIME=$(mktemp -d /tmp/kest-test.XXXXXX)
  chmod 700 "$KEST_TEST_RUNTIME"

  # The server takes a free display itself and writes its number once it accepts clients: two
  # runs at once never pick the same one.
  local display_file="$KEST_TEST_RUNTIME/display"
  # -noreset: otherwise the server resets each time its last client leaves, and the next test
  # to connect during the reset is refused.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$display_file" >"$KEST_TEST_RUNTIME/xvfb.log" 2>&1 &
  KEST_XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    kill -0 "$KEST_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  local n
  n=$(tr -dc 0-9 <"$display_file")
  if [ -z "$n" ]; then
    echo "test-env.sh: the test X server (Xvfb) did not come up:" >&2
    cat "$KEST_TEST_RUNTIME/xvfb.log" >&2
    return 1
  fi
  export KEST_E2E_DISPLAY=":$n"

  export XDG_RUNTIME_DIR="$KEST_TEST_RUNTIME"
  export PULSE_RUNTIME_PATH="$KEST_TEST_RUNTIME/pulse"
  export KEST_E2E_SINK=kest_test_sink
  start_sound_server
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  if ! pactl info >/dev/null 2>&1; then
    echo "test-env.sh: the test sound server (PulseAudio) did not come up:" >&2
    cat "$KEST_TEST_RUNTIME/pulse.log" >&2
    return 1
  fi
  pactl set-default-sink "$KEST_E2E_SINK" >/dev/null 2>&1 || true
}

# The test sound server, kept running: one that ends during the run is started again at once
# with the same sink and socket, so that a fault of the server fails the test that met it and
# not every later one, and each end is reported when the servers stop. Without shared memory:
# PulseAudio 16 aborts now and then when a client's shared blocks go away under it
# (memblock.c: "Assertion 'pa_atomic_load(&b->pool->stat.imported_size) >= (int) b->length'
# failed", after "Cannot send block reference with non-registered memfd ID"), which a run with
# many short-lived clients meets; over the socket the samples are the same.
start_sound_server() {
  local log=$KEST_TEST_RUNTIME/pulse.log
  (
    for _ in $(seq 20); do
      pulseaudio --daemonize=no --exit-idle-time=-1 -n --system=false --disable-shm=true \
        --load="module-null-sink sink_name=$KEST_E2E_SINK rate=44100 channels=1" \
        --load=module-native-protocol-unix >>"$log" 2>&1
      local status=$?
      [ -e "$KEST_TEST_RUNTIME/stopping" ] && break
      echo "$(date +%T) the test sound server ended with status $status; started again" \
        >>"$KEST_TEST_RUNTIME/sound-server-ends"
      sleep 0.1
    done
  ) >>"$log" 2>&1 &
  KEST_PULSE_KEEPER_PID=$!
}

stop_test_servers() {
  if [ -n "${KEST_PULSE_KEEPER_PID:-}" ]; then
    touch "$KEST_TEST_RUNTIME/stopping"
    pulseaudio --kill >/dev/null 2>&1 || true
    wait "$KEST_PULSE_KEEPER_PID" 2>/dev/null || true
    if [ -s "$KEST_TEST_RUNTIME/sound-server-ends" ]; then
      echo "test-env.sh: the test sound server ended during the run:" >&2
      cat "$KEST_TEST_RUNTIME/sound-server-ends" >&2
      grep -E '^E: ' "$KEST_TEST_RUNTIME/pulse.log" | grep -v -e memfd -e 'Falling back' -e /issues/824 |
        tail -20 >&2 || true
    fi
  fi
  if [ -n "${KEST_XVFB_PID:-}" ]; then kill "$KEST_XVFB_PID" 2>/dev/null || true; fi
  [ -n "${KEST_TEST_RUNTIME:-}" ] && rm -rf "$KEST_TEST_RUNTIME"
}
