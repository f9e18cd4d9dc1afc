#!/usr/bin/env bash
# A display of one test's own, started as the test servers are (test-env.sh), so that the test
# may end it: private-display.sh DIR x11|wayland SECONDS. Once it is up, DIR/servers holds its
# variables, as test-env.sh names them (KEST_E2E_DISPLAY; or KEST_E2E_WAYLAND_XDISPLAY and
# KEST_E2E_WAYLAND), and SERVER_PID, the process whose end takes the display away: the X server,
# or the compositor. The script ends at a TERM, or after SECONDS at the latest, and its servers
# with it.
set -u
# shellcheck source=scripts/test-env.sh
source "$(dirname "$0")/test-env.sh"
KEST_TEST_RUNTIME=$1
xvfb_pid=
sleep_pid=
finish() {
  stop_wayland_server
  for pid in $xvfb_pid $sleep_pid; do kill "$pid" 2>/dev/null; done
}
trap finish EXIT
trap 'exit 0' TERM INT
case $2 in
  x11)
    start_xvfb "$1" "the private X server" xvfb_pid || exit 1
    printf 'KEST_E2E_DISPLAY=:%s\nSERVER_PID=%s\n' "$XVFB_DISPLAY_NUMBER" "$xvfb_pid" \
      >"$1/servers.part"
    ;;
  wayland)
    start_wayland_server || exit 1
    printf 'KEST_E2E_WAYLAND_XDISPLAY=%s\nKEST_E2E_WAYLAND=%s\nSERVER_PID=%s\n' \
      "$KEST_E2E_WAYLAND_XDISPLAY" "$KEST_E2E_WAYLAND" "$KEST_WESTON_PID" >"$1/servers.part"
    ;;
  *)
    echo "private-display.sh: x11 or wayland, not $2" >&2
    exit 2
    ;;
esac
mv "$1/servers.part" "$1/servers"
sleep "$3" &
sleep_pid=$!
wait "$sleep_pid"
