#!/usr/bin/env bash
# The Debian package as a user gets it: test_package.sh <build dir> <application id>. cpack
# makes it from the build directory; apt accepts it with what this machine has installed; its
# desktop entry and metainfo validate and name the icon that it installs, at every hicolor size
# and without a blurred pixel; unpacked into a temporary root, the renderer draws off screen and
# the program starts from PATH on the test X server, and the fonts it draws with and the ALSA
# plugin it plays through come from packages that it depends on; the Python module's package,
# python3-kest, unpacked into the same root, imports from there in Debian's interpreter. Exits
# 77 (skipped) without the test servers, unless required.
set -euo pipefail
build=$(cd "$1" && pwd)
id=$2
sizes=(16 22 24 32 48 64 128 256)

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

if [ -z "${KEST_E2E_DISPLAY:-}" ] || [ -z "${KEST_E2E_SINK:-}" ]; then
  [ "${KEST_E2E_REQUIRED:-0}" != 0 ] && fail "no test servers (run through scripts/test.sh)"
  echo "no test servers: KEST_E2E_DISPLAY or KEST_E2E_SINK is not set"
  exit 77
fi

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
done

export PATH="$root/usr/bin:$PATH" DISPLAY=$KEST_E2E_DISPLAY QT_QPA_PLATFORM=xcb
export XDG_CONFIG_HOME=$work/config XDG_DATA_DIRS="$share:${XDG_DATA_DIRS:-/usr/share}"
[ "$(command -v kest)" = "$root/usr/bin/kest" ] || fail "kest is not the unpacked program"
# The renderer beside it draws off screen whatever the display.
[ "$(command -v kest-render)" = "$root/usr/bin/kest-render" ] || fail "no kest-render beside kest"
kest-render --png "$work/plot.png" --plot spectrum || fail "the unpacked kest-render fails"
[ "$(identify -format '%wx%h' "$work/plot.png")" = 640x300 ] || fail "kest-render drew no 640 x 300 picture"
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
