#!/usr/bin/env bash
# kest-render against SoX, side by side: 60 s of a 1000 Hz sine through five resonance sections
# to a 16-bit mono 44100 Hz WAV file, each a whole process: render.sh <build dir> [runs].
# SoX runs the same five sections, as the direct-form biquads of kest-render's coefficient file
# (sox -n -r 44100 -b 16 -c 1 out.wav synth 60 sine 1000 biquad ... x 5). Runs alternate, so
# both share the machine's noise; the medians of wall and CPU time are compared.
set -euo pipefail
build=$(realpath "${1:?build directory}")
runs=${2:-11}
render="$build/render/kest-render"
command -v sox >/dev/null || { echo "render.sh needs SoX (apt-get install sox)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

cat >five.ini <<'INI'
[Point1]
Freq=1000
Gain=10
[Point2]
Enable=1
Freq=500
Gain=20
[Point3]
Enable=1
Freq=2000
Gain=15
[Point4]
Enable=1
Freq=3000
Gain=30
[Point5]
Enable=1
Freq=4500
Gain=12
[Wave]
Freq=1000
INI
"$render" five.ini --coefficients sections.csv
biquads=()
while IFS=, read -r _ _ _ _ _ _ _ _ b0 b1 b2 a1 a2; do
  biquads+=(biquad "$b0" "$b1" "$b2" 1 "$a1" "$a2")
done < <(tail -n +2 sections.csv)

kest=("$render" five.ini --wav kest.wav --seconds 60)
soxr=(sox -V1 -n -r 44100 -b 16 -c 1 sox.wav synth 60 sine 1000 "${biquads[@]}")

# "wall cpu" in milliseconds of one run; CPU is user plus system time.
measure() {
  local TIMEFORMAT='%3R %3U %3S' t
  t=$({ time "$@" >/dev/null 2>&1; } 2>&1)
  awk '{ printf "%.0f %.0f\n", $1 * 1000, ($2 + $3) * 1000 }' <<<"$t"
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

: >kest.times
: >sox.times
for _ in $(seq "$runs"); do
  measure "${kest[@]}" >>kest.times
  measure "${soxr[@]}" >>sox.times
done

for what in wall cpu; do
  col=1
  [ "$what" = cpu ] && col=2
  k=$(cut -d' ' -f$col kest.times | median)
  s=$(cut -d' ' -f$col sox.times | median)
  printf '%-5s kest-render %5d ms   sox %5d ms   ratio %.2f\n' "$what" "$k" "$s" \
    "$(awk -v k="$k" -v s="$s" 'BEGIN { print k / s }')"
done
# kest-render rounds 60 s up to whole blocks of 4000 samples: 2648000 samples against 2646000.
echo "($runs runs each, medians; samples: kest-render $((($(stat -c %s kest.wav) - 44) / 2)),"\
  "sox $((($(stat -c %s sox.wav) - 44) / 2)))"
