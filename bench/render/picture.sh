#!/usr/bin/env bash
# kest-render's picture at the widest width, beside another kest-render (say one built from an
# older commit): picture.sh <build dir> [other kest-render] [runs]. Each run is a whole process
# drawing --png --plot KIND --width 8192 for each plot kind; runs alternate so that both share
# the machine's noise, and the medians of wall time and peak resident memory are compared. The
# goal: under 0.4 s and 150 MB. The pictures of both are compared pixel for pixel too.
set -euo pipefail
build=$(realpath "${1:?build directory}")
other=${2:-}
runs=${3:-5}
render="$build/render/kest-render"
[ -z "$other" ] || other=$(realpath "$other")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# "wall_ms peak_kb" of one run.
measure() {
  /usr/bin/time -f '%e %M' -o time.txt "$@" >/dev/null 2>&1
  awk '{ printf "%.0f %d\n", $1 * 1000, $2 }' time.txt
}
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

for plot in response waveform spectrum; do
  : >this.times
  : >other.times
  for _ in $(seq "$runs"); do
    measure "$render" --png this.png --plot "$plot" --width 8192 >>this.times
    [ -z "$other" ] || measure "$other" --png other.png --plot "$plot" --width 8192 >>other.times
  done
  printf '%-9s this: %4d ms %4d MB' "$plot" "$(cut -d' ' -f1 this.times | median)" \
    "$(($(cut -d' ' -f2 this.times | median) / 1024))"
  if [ -n "$other" ]; then
    printf '   other: %4d ms %4d MB   same pixels: ' "$(cut -d' ' -f1 other.times | median)" \
      "$(($(cut -d' ' -f2 other.times | median) / 1024))"
    # The decoded RGB bytes, whatever the PNG's colour type.
    this_rgb=$(convert this.png rgb:- | sha1sum)
    other_rgb=$(convert other.png rgb:- | sha1sum)
    if [ "$this_rgb" = "$other_rgb" ]; then printf 'yes'; else printf 'no'; fi
  fi
  printf '\n'
done
echo "($runs runs each, medians; PNG bytes: $(stat -c %s this.png))"
