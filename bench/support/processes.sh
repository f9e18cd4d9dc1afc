# shellcheck shell=bash
# What the benchmark scripts measure of running processes, from /proc; sourced.

# Nanoseconds on a CPU, over every thread of the processes.
cpu_ns() {
  local total=0 pid t
  for pid in "$@"; do
    for t in /proc/"$pid"/task/*/schedstat; do total=$((total + $(cut -d' ' -f1 "$t"))); done
  done
  echo "$total"
}

# Context switches of each thread of a process, "id name count" a line.
switches_by_thread() {
  local t
  for t in /proc/"$1"/task/*; do
    echo "${t##*/} $(tr ' ' '_' <"$t/comm" 2>/dev/null) $(awk '/ctxt_switches/ { s += $2 } END { print s }' "$t/status" 2>/dev/null)"
  done
}

# Wake-ups a second by thread between two lists of switches_by_thread over the seconds: the
# threads that run at the end, each from its count at the start (or 0 if it started since).
wakeups_by_thread() {
  awk -v s="$3" '
    FNR == NR { before[$1] = $3; next }
    { n = ($3 - before[$1]) / s; total += n; if (n > 0) printf "  %-18s %6.1f\n", $2, n }
    END { printf "  %-18s %6.1f\n", "all threads", total }' <(echo "$1") <(echo "$2")
}
