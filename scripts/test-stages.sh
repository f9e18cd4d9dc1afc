# shellcheck shell=bash
# The test command's stages, each timed, sourced by test.sh and test-one.sh. KEST_RUN is the
# run's folder: stages.tsv (stage, wall seconds, CPU seconds of every process that the stage
# waited for, exit status), and each ctest's console log and JUnit file, which
# scripts/test-report.py reads.

# run_stage NAME COMMAND...: COMMAND in a subshell of its own, whose wall and CPU seconds go into
# stages.tsv when it ends, however it ends. The subshell's own `times` counts the CPU: a command
# substitution would count its own.
run_stage() {
  local name=$1
  shift
  (
    start=$EPOCHREALTIME
    trap 'record_stage "$name" "$start" $?' EXIT
    trap 'exit 143' TERM
    "$@"
  )
}

seconds_since() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }'; }

# record_stage NAME START STATUS, in the stage's shell.
record_stage() {
  local times=$KEST_RUN/times.$BASHPID
  times >"$times"
  awk -v name="$1" -v start="$2" -v now="$EPOCHREALTIME" -v status="$3" '
    { for (i = 1; i <= 2; i++) { split($i, t, /[ms]/); cpu += t[1] * 60 + t[2] } }
    END { printf "%s\t%.1f\t%.1f\t%s\n", name, now - start, cpu, status }' \
    "$times" >>"$KEST_RUN/stages.tsv"
  rm -f "$times"
}

# run_ctest NAME BUILD [ctest options...]: ctest in BUILD as the stage NAME, its console log and
# JUnit file kept for the report, with each passed test's whole output (the skips inside a
# program run whole are read from it).
run_ctest() {
  local name=$1 build=$2
  shift 2
  run_stage "$name" in_folder "$build" ctest --no-tests=error --output-on-failure \
    --test-output-size-passed 4000000 --output-junit "$KEST_RUN/$name.xml" "$@" 2>&1 |
    tee "$KEST_RUN/$name.log"
}

in_folder() { (cd "$1" && shift && "$@"); }
