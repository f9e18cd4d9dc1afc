# Test servers for the end-to-end tests, sourced by test.sh: an X server on a free display and
# a PulseAudio daemon with a null sink whose monitor the sound tests record. Each gets its own
# runtime directory, so nothing of the user's session is touched.

start_test_servers() {
  KEST_TEST_RUNTIME=$(mktemp -d /tmp/kest-test.XXXXXX)
  chmod 700 "$KEST_TEST_RUNTIME"

  local n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  # -noreset: otherwise the server resets each time its last client leaves, and the next test
  # to connect during the reset is refused.
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$KEST_TEST_RUNTIME/xvfb.log" 2>&1 &
  KEST_XVFB_PID=$!
  export KEST_E2E_DISPLAY=":$n"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done

  export XDG_RUNTIME_DIR="$KEST_TEST_RUNTIME"
  export PULSE_RUNTIME_PATH="$KEST_TEST_RUNTIME/pulse"
  export KEST_E2E_SINK=kest_test_sink
  pulseaudio --daemonize=yes --exit-idle-time=-1 -n --system=false \
    --load="module-null-sink sink_name=$KEST_E2E_SINK rate=44100 channels=1" \
    --load=module-native-protocol-unix >"$KEST_TEST_RUNTIME/pulse.log" 2>&1 || true
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  pactl set-default-sink "$KEST_E2E_SINK" >/dev/null 2>&1 || true
}

stop_test_servers() {
  pulseaudio --kill >/dev/null 2>&1 || true
  [ -n "${KEST_XVFB_PID:-}" ] && kill "$KEST_XVFB_PID" 2>/dev/null || true
  [ -n "${KEST_TEST_RUNTIME:-}" ] && rm -rf "$KEST_TEST_RUNTIME"
}
