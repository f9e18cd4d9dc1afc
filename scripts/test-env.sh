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
  pulseaudio --daemonize=yes --exit-idle-time=-1 -n --system=false \
    --load="module-null-sink sink_name=$KEST_E2E_SINK rate=44100 channels=1" \
    --load=module-native-protocol-unix >"$KEST_TEST_RUNTIME/pulse.log" 2>&1 || true
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  if ! pactl info >/dev/null 2>&1; then
    echo "test-env.sh: the test sound server (PulseAudio) did not come up:" >&2
    cat "$KEST_TEST_RUNTIME/pulse.log" >&2
    return 1
  fi
  pactl set-default-sink "$KEST_E2E_SINK" >/dev/null 2>&1 || true
}

stop_test_servers() {
  pulseaudio --kill >/dev/null 2>&1 || true
  if [ -n "${KEST_XVFB_PID:-}" ]; then kill "$KEST_XVFB_PID" 2>/dev/null || true; fi
  [ -n "${KEST_TEST_RUNTIME:-}" ] && rm -rf "$KEST_TEST_RUNTIME"
}
