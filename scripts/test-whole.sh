#!/usr/bin/env bash
# Runs every test program of a build whole, in one process, in a shuffled order three times
# over, so that no test leans on what another one left behind: test-whole.sh build-dir.
# Programs that share the test servers (sound, end-to-end) run one at a time, the others side
# by side. A failing program's output is shown.
set -euo pipefail
dir=$1

run_whole() {
  local log
  log=$(mktemp)
  if QT_QPA_PLATFORM=offscreen "$1" --gtest_shuffle --gtest_repeat=3 >"$log" 2>&1; then
    rm -f "$log"
    return 0
  fi
  cat "$log"
  rm -f "$log"
  echo "FAILED when run whole: $1" >&2
  return 1
}
export -f run_whole

alone=()
shared=()
while IFS= read -r program; do
  case $(basename "$program") in
    test_sound | test_sound_* | test_e2e_*) shared+=("$program") ;;
    *) alone+=("$program") ;;
  esac
done < <(find "$dir/tests" -maxdepth 1 -type f -executable -name 'test_*' | sort)

status=0
# shellcheck disable=SC2016 # the program's name expands in the shell that xargs starts
printf '%s\0' "${alone[@]}" | xargs -0 -n1 -P "$(nproc)" bash -c 'run_whole "$0"' || status=1
for program in "${shared[@]}"; do run_whole "$program" || status=1; done
exit $status
