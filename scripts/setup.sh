#!/usr/bin/env bash
# Installs the Debian packages that Kest needs to build, run and be tested, and generates the
# locales that the tests run the program in. Runs apt-get and locale-gen as root (through sudo
# when started as another user); does nothing when all are present.
set -euo pipefail

packages=(
  build-essential cmake g++ pkg-config clang-format shellcheck
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev
  libasound2-dev libasound2-plugins libx11-dev libfontconfig-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev sox alsa-utils
  fonts-ipafont-gothic locales
  xvfb xdotool x11-utils openbox imagemagick poppler-utils
  pulseaudio pulseaudio-utils
  pipewire pipewire-bin wireplumber libspa-0.2-modules dbus-daemon
  weston qt6-wayland
  at-spi2-core python3-pyatspi
  dpkg-dev file desktop-file-utils appstream
  lintian man-db groff-base mandoc bash-completion
  python3 python3-dev pybind11-dev python3-numpy python3-scipy python3-pytest
  python3-mypy python3-distributed
  python3-pybind11 python3-setuptools python3-wheel python3-build python3-venv python3-pip
  emscripten node-acorn nodejs chromium glibc-source clang-14
)

# The locales the tests run the program in besides C: the interface's own and the one a user
# most often has.
locales=(ja_JP.UTF-8 en_US.UTF-8)

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# locale -a writes "ja_JP.utf8" for ja_JP.UTF-8.
ungenerated=()
for l in "${locales[@]}"; do
  locale -a | grep -qxF "${l%.UTF-8}.utf8" || ungenerated+=("$l")
done
if [ ${#ungenerated[@]} -gt 0 ]; then
  for l in "${ungenerated[@]}"; do
    "${as_root[@]}" sed -i "s/^# *\($l UTF-8\)\$/\1/" /etc/locale.gen
  done
  "${as_root[@]}" locale-gen >/dev/null
fi
