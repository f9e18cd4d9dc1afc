#!/usr/bin/env bash
# The Debian package as a user gets it: test_package.sh <build dir> <application id>. cpack
# makes it from the build directory; lintian passes every package that it makes, and any tag
# short of a warning that it still reports is explained in the README for the package that gets
# it; apt accepts it with what
# this machine has installed; its desktop entry and metainfo validate and name the icon that it
# installs, at every hicolor size, without a blurred pixel and, at 22 and 24 px, centred; its
# manual pages format without a warning, man finds them and they name every option; bash finds
# kest-render's completion and completes options, plot kinds and files. Unpacked into a temporary root, the renderer
# (without Qt, which only its private picture module links) draws off screen and the program
# starts from PATH on the test X server, and the fonts it draws with and the ALSA plugin it
# plays through come from packages that it depends on; the Python module's package,
# python3-kest, unpacked into the same root, imports from there in Debian's interpreter. Exits
# 77 (skipped) before starting the program without the test servers, unless required.
set -euo pipefail
build=$(cd "$1" && pwd)
id=$2
readme=$(cd "$(dirname "$0")/../.." && pwd)/README.md
sizes=(16 22 24 32 48 64 128 256)

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/pack" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G DEB"; }
debs=("$work"/pack/kest_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then fail "cpack made no single kest_*.deb"; fi
deb=${debs[0]}

# Debian's checker, pedantic and experimental tags included, on every package of the build.
lintian -EvIL +pedantic --fail-on error,warning "$work"/pack/*.deb >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian reports errors or warnings"; }
# Each package's tags: an item (a paragraph or a list entry) of the README's Install names the
# package and the tag, both as code.
install_section=$(sed -n '/^## Install$/,/^## /p' "$readme")
explained() {
  awk -v package="\`$1\`" -v tag="\`$2\`" '
    function check() { if (index(item, package) && index(item, tag)) found = 1; item = "" }
    /^$/ || /^- / { check() }
    { item = item " " $0 }
    END { check(); exit !found }' <<<"$install_section"
}
sed -nE 's/^[IPX]: ([^ ]+): ([a-z0-9-]+).*/\1 \2/p' "$work/lintian.log" | sort -u >"$work/tags"
if [ ! -s "$work/tags" ] && grep -qE '^[IPX]: ' "$work/lintian.log"; then
  fail "lintian's tags could not be read: $(grep -E '^[IPX]: ' "$work/lintian.log" | head -1)"
fi
while read -r package tag; do
  explained "$package" "$tag" || {
    cat "$work/lintian.log"
    fail "lintian's $tag on $package is explained for $package nowhere in the README's Install"
  }
done <"$work/tags"

# The dependencies are packages of this Debian, all present once setup.sh has run: installing
# would add the package alone (again, where it is installed). The simulation takes no lock.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
apt-get -s install --reinstall "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt refuses the package"; }
installs=$(grep '^Inst ' "$work/apt.log" | awk '{print $2}' | tr '\n' ' ')
[ "$installs" = "kest " ] || fail "apt would install more than the package: $installs"
# Packages are names in Depends, before any version or alternative.
depends_on() { tr ',|' '\n' <<<"$depends" | awk '{print $1}' | grep -qx "$1"; }
depends_on libqt6widgets6 || fail "no dependency from the linked libraries"
depends_on qt6-translations-l10n || fail "no dependency on Qt's translations"

root=$work/root
dpkg -x "$deb" "$root"
share=$root/usr/share

# The module's package, where the build has the module: it needs Debian's Python 3 and numpy,
# and its files are where that interpreter looks.
pydebs=("$work"/pack/python3-kest_*.deb)
if [ -f "$build/python/kest/__init__.py" ]; then
  if [ ${#pydebs[@]} -ne 1 ] || [ ! -f "${pydebs[0]}" ]; then
    fail "cpack made no single python3-kest_*.deb"
  fi
  pydepends=$(dpkg-deb -f "${pydebs[0]}" Depends)
  for p in python3 python3-numpy; do
    tr ',|' '\n' <<<"$pydepends" | awk '{print $1}' | grep -qx "$p" ||
      fail "python3-kest does not depend on $p: $pydepends"
  done
  pysuggests=$(dpkg-deb -f "${pydebs[0]}" Suggests)
  tr ',|' '\n' <<<"$pysuggests" | awk '{print $1}' | grep -qx python3-scipy ||
    fail "python3-kest does not suggest python3-scipy: $pysuggests"
  dpkg -x "${pydebs[0]}" "$root"
  site=$root/usr/$(/usr/bin/python3 "$(dirname "$0")/../../python/site_dir.py" /usr)
  [ -f "$site/kest/__init__.py" ] || fail "python3-kest has no kest package in $site"
  # Isolated from the environment and the user's site: only the unpacked root is added.
  /usr/bin/python3 -I -c "
import sys
sys.path.insert(0, '$site')
import kest
assert kest.__file__.startswith('$site/'), kest.__file__
samples = kest.Simulator(kest.Settings().with_wave(freq_hz=440)).blocks(2)
assert samples.dtype.name == 'int16' and len(samples) == 8000 and samples.any()
" || fail "the unpacked module does not import or compute"
  echo "python3-kest: $pydepends"
fi

entry=$share/applications/$id.desktop
[ -f "$entry" ] || fail "no desktop entry $id.desktop"
report=$(desktop-file-validate "$entry" 2>&1) || true
[ -z "$report" ] || fail "desktop-file-validate: $report"
grep -qx "Icon=$id" "$entry" || fail "the desktop entry names another icon"

metainfo=$share/metainfo/$id.metainfo.xml
[ -f "$metainfo" ] || fail "no metainfo $id.metainfo.xml"
report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli: $report"
grep -E '^[EWI]: ' <<<"$report" && fail "appstreamcli reports more than pedantic hints"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo has another id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo launches another entry"

for size in "${sizes[@]}"; do
  icon=$share/icons/hicolor/${size}x$size/apps/$id.png
  [ -f "$icon" ] || fail "no $size px icon"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x$size" ] || fail "the $size px icon is not $size px"
  # The picture has four colours; smoothing would add the shades between them.
  colours=$(convert "$icon" -unique-colors txt:- | grep -c '^[0-9]')
  [ "$colours" -le 5 ] || fail "the $size px icon has $colours colours: scaled with blur"
  # Sizes that no whole multiple of a picture fills show one in the middle, on transparency:
  # the opaque pixels' bounding box has margins that differ by a pixel at most.
  case $size in
    22 | 24)
      box=$(convert "$icon" -alpha extract -threshold 0 -format '%@' info: 2>/dev/null)
      [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "the $size px icon: no picture in $box"
      w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
      if [ "$w" -eq 0 ] || [ "$h" -eq 0 ] || [ "$w" -ge "$size" ] || [ "$h" -ge "$size" ]; then
        fail "the $size px icon's picture is $box: not on a transparent margin"
      fi
      dx=$((size - w - x - x)) dy=$((size - h - y - y))
      if [ "${dx#-}" -gt 1 ] || [ "${dy#-}" -gt 1 ]; then
        fail "the $size px icon's picture $box is off centre"
      fi
      ;;
  esac
done

export PATH="$root/usr/bin:$PATH"
export XDG_CONFIG_HOME=$work/config XDG_DATA_DIRS="$share:${XDG_DATA_DIRS:-/usr/share}"
[ "$(command -v kest)" = "$root/usr/bin/kest" ] || fail "kest is not the unpacked program"
# The renderer beside it draws off screen whatever the display.
[ "$(command -v kest-render)" = "$root/usr/bin/kest-render" ] || fail "no kest-render beside kest"
# It loads Qt only when it draws: its picture module, from the package's private library folder.
qt=$(ldd "$root/usr/bin/kest-render" | grep -i 'libqt' || true)
[ -z "$qt" ] || fail "kest-render links Qt: $qt"
found=$(find "$root/usr/lib" -path '*/kest/kest-render-picture.so' | wc -l)
[ "$found" -eq 1 ] || fail "no picture module in /usr/lib/kest or /usr/lib/<triplet>/kest"
kest-render --png "$work/plot.png" --plot spectrum || fail "the unpacked kest-render fails"
[ "$(identify -format '%wx%h' "$work/plot.png")" = 640x300 ] || fail "kest-render drew no 640 x 300 picture"

# The manual pages: found by man among the installed ones, formatted without a warning by
# groff and by mandoc, and naming every option that the program's --help lists.
for program in kest kest-render; do
  page=$(MANPATH=$share/man man -w "$program" 2>&1) || fail "man finds no page for $program: $page"
  [ "$page" = "$share/man/man1/$program.1.gz" ] || fail "man finds $page for $program"
  report=$(zcat "$page" | groff -ww -z -man -Tutf8 2>&1) || true
  [ -z "$report" ] || fail "groff on $program.1: $report"
  report=$(zcat "$page" | mandoc -T lint -W style 2>&1) || true
  [ -z "$report" ] || fail "mandoc on $program.1: $report"
  text=$(MANPATH=$share/man MANWIDTH=80 man "$program" 2>&1)
  for option in $("$program" --help | grep -oE -- '(^| )--?[a-z][a-z-]*' | sort -u); do
    grep -qw -- "$option" <<<"$text" || fail "the manual of $program does not name $option"
  done
done

# kest-render's completion: bash-completion's loader finds it where it looks, under the data
# directories; each line is completed as bash completes it, in a folder of each kind of file.
completion=$(
  cd "$work" && mkdir -p files/sub && cd files && touch a.ini b.csv c.wav d.png e.txt &&
    bash --norc --noprofile -c '
      source /usr/share/bash-completion/bash_completion
      _completion_loader kest-render
      complete -p kest-render
      for line in "$@"; do
        COMP_LINE=$line COMP_POINT=${#line}
        read -ra COMP_WORDS <<<"$line"
        [[ $line == *" " ]] && COMP_WORDS+=("")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMPREPLY=()
        _kest_render kest-render "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s => %s\n" "$line" "$(printf "%s\n" "${COMPREPLY[@]}" | sort | xargs)"
      done' _ "kest-render --plot s" "kest-render --plot " "kest-render --sp" \
    "kest-render --wav " "kest-render --png=" "kest-render --coefficients " "kest-render "
)
expected="complete -F _kest_render kest-render
kest-render --plot s => spectrum
kest-render --plot  => response spectrum waveform
kest-render --sp => --spectrum
kest-render --wav  => c.wav sub
kest-render --png= => d.png sub
kest-render --coefficients  => b.csv sub
kest-render  => a.ini sub"
[ "$completion" = "$expected" ] || fail "kest-render's completion: $completion"
for option in $(kest-render --help | grep -oE -- '(^| )--[a-z][a-z-]*' | sort -u); do
  grep -qw -- "$option" "$share/bash-completion/completions/kest-render" ||
    fail "kest-render's completion does not offer $option"
done

# The set of test servers that ctest allotted (tests/CMakeLists.txt), as the tests' mains take it
# (tests/support/TestServers.cpp).
if [ -n "${CTEST_RESOURCE_GROUP_0_SERVERS:-}" ] && [ -n "${KEST_TEST_RUNTIME:-}" ]; then
  set_id=${CTEST_RESOURCE_GROUP_0_SERVERS#id:}
  while IFS='=' read -r name value; do
    export "$name=$value"
  done <"$KEST_TEST_RUNTIME/set-${set_id%%,*}.env"
fi
if [ -z "${KEST_E2E_DISPLAY:-}" ] || [ -z "${KEST_E2E_SINK:-}" ]; then
  [ "${KEST_E2E_REQUIRED:-0}" != 0 ] && fail "no test servers (run through scripts/test.sh)"
  echo "no test servers: KEST_E2E_DISPLAY or KEST_E2E_SINK is not set"
  exit 77
fi
export DISPLAY=$KEST_E2E_DISPLAY QT_QPA_PLATFORM=xcb
kest &
pid=$!
window=
for _ in $(seq 200); do
  window=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Kest - Kest1$' 2>/dev/null | tail -1) || true
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || fail "kest ended before showing its window"
  sleep 0.1
done
[ -n "$window" ] || fail "no main window within 20 s"

# The packages of the files that the program has mapped and that match a pattern, once it has
# mapped one (waiting up to 10 s); empty if it maps none.
mapped_packages() {
  local files=
  for _ in $(seq 100); do
    files=$(awk '{print $6}' "/proc/$pid/maps" | grep -E "$1" | sort -u) || true
    [ -n "$files" ] && break
    sleep 0.1
  done
  for file in $files; do dpkg-query -S "$file" | cut -d: -f1; done | sort -u
}
fonts=$(mapped_packages '\.(ttc|ttf|otf)$')
[ -n "$fonts" ] || fail "the program opened no font file"
for p in $fonts; do depends_on "$p" || fail "draws with a font of $p, which it does not depend on"; done

# Run (Alt+R) plays through ALSA's default device to the test sound server.
xdotool windowfocus --sync "$window" key alt+r
plugins=$(mapped_packages '/alsa-lib/.*\.so$')
[ -n "$plugins" ] || fail "playing loaded no ALSA plugin"
for p in $plugins; do depends_on "$p" || fail "plays through a plugin of $p, which it does not depend on"; done
echo "fonts from: $fonts; sound through: $plugins"
